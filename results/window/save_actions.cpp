#include "save_actions.h"

#include <iostream>

#include "case_file.h"
#include "data_export.h"
#include "figure_writer.h"
#include "saved_file.h"

namespace veltrane::results {

namespace {

constexpr const char* error_title = "Error";

// The standard error stream gets the failure as every handler failure is reported; the box
// tells the user, who does not read that stream.
void report(QWidget& window, Prompts& prompts, const char* handler, const WriteError& failure)
{
    std::cerr << "veltrane: " << handler << ": " << failure_sentence(failure).toStdString()
              << std::endl;
    prompts.show_error(&window, error_title, failure_message(failure));
}

}  // namespace

QString suggested_file_name(const model::ParameterSet& p)
{
    return QString::fromStdString(model::saved_file_stem(p));
}

SaveRequest figure_request(const model::ParameterSet& parameters)
{
    return {"Save Fig",
            suggested_file_name(parameters),
            "png",
            {"PNG files (*.png)", "JPEG files (*.jpg)", "TIFF files (*.tif)", "PDF files (*.pdf)",
             "SVG files (*.svg)", "All files (*.*)"}};
}

SaveRequest data_request(const model::ParameterSet& parameters)
{
    return {"Export Data", suggested_file_name(parameters), "csv", {"CSV files (*.csv)"}};
}

void save(QWidget& window, QCustomPlot& plot, const model::ParameterSet& parameters, Prompts& prompts)
{
    const QString filename = prompts.ask_save_path(&window, figure_request(parameters));
    if (filename.isEmpty()) {
        return;
    }
    try {
        save_figure(plot, filename, model::case_text(parameters));
    } catch (const WriteError& failure) {
        report(window, prompts, "save", failure);
    }
}

void export_data(QWidget& window, const model::EnergyTable& data, const model::ParameterSet& parameters,
                 Prompts& prompts)
{
    const QString filepath = prompts.ask_save_path(&window, data_request(parameters));
    if (filepath.isEmpty()) {
        return;
    }
    try {
        export_table(filepath, data, model::table_layout(parameters), parameters.unit);
    } catch (const WriteError& failure) {
        report(window, prompts, "export", failure);
    }
}

}  // namespace veltrane::results
