/*
 * Streams the table's CSV text chunk by chunk into a SavedFile and commits it after the last
 * chunk, so an exception on the way skips the commit.
 */
#include "results/data_export.h"

#include "results/saved_file.h"

namespace veltrane::results {

void export_table(const QString& path, const model::EnergyTable& data,
                  model::Interaction repulsion, model::Unit unit)
{
    SavedFile file(path);
    model::csv::write_table(data, repulsion, unit, model::csv::Digits::five,
                            [&file](std::string_view chunk) {
                                file.write(chunk.data(), chunk.size());
                            });
    file.commit();
}

}  // namespace veltrane::results
