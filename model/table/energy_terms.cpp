#include "energy_terms.h"

namespace veltrane::model {

bool has_term(const EnergyTerm& term, const ParameterSet& p)
{
    if ((term.cases.shapes & bit(shape(p))) == 0 ||
        (term.cases.repulsions & bit(repulsion(p))) == 0) {
        return false;
    }
    return term.switched_by == nullptr ||
           term.switched_by->get(p) != term.switched_by->choices.front().code;
}

int TableLayout::column_of(const EnergyTerm& term) const
{
    for (std::size_t c = 0; c < count_; ++c) {
        if (columns_[c].term == &term) {
            return static_cast<int>(c);
        }
    }
    return -1;
}

bool TableLayout::needs_work_table() const
{
    for (const TableColumn& column : columns()) {
        if (column.term != nullptr && column.term->needs_work_table) {
            return true;
        }
    }
    return false;
}

TableLayout table_layout(const ParameterSet& p)
{
    TableLayout layout;
    layout.add({"d", ColumnUnit::nm, nullptr});
    for (const EnergyTerm* term : terms::all) {
        if (has_term(*term, p)) {
            layout.add({term->caption, ColumnUnit::energy, term});
        }
    }
    layout.add({"Total", ColumnUnit::energy, nullptr});
    return layout;
}

}  // namespace veltrane::model
