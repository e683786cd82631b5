#include "data_export.h"

#include "saved_file.h"

namespace veltrane::results {

void export_table(const QString& path, const model::EnergyTable& data,
                  model::Repulsion repulsion, model::Unit unit)
{
    model::ParameterSet p;
    p.repulsion = repulsion;
    export_table(path, data, model::table_layout(p), unit);
}

void export_table(const QString& path, const model::EnergyTable& data,
                  const model::TableLayout& layout, model::Unit unit)
{
    SavedFile file(path);
    model::csv::write_table(data, layout, unit, model::csv::Digits::five,
                            [&file](std::string_view chunk) {
                                file.write(chunk.data(), chunk.size());
                            });
    file.commit();
}

}  // namespace veltrane::results
