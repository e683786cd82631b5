#pragma once

#include <string>

#include <QByteArray>
#include <QImage>
#include <QString>

#include "figure_resolution.h"

class QCustomPlot;

namespace veltrane::results {

// The image format that a file name's extension selects, whatever its case: "png" for .png
// and for a name without an extension, "jpeg" for .jpg and .jpeg, "tiff" for .tif and .tiff,
// "pdf" and "svg" for the vector figures. Empty for any other extension.
QByteArray image_format_for(const QString& path);

// Whether the format is one of lines and text ("pdf", "svg") rather than pixels.
bool is_vector_format(const QByteArray& format);

// The plot drawn anew at 400 dots per inch (its sizes in points keep their size in inches),
// cropped to the smallest box that holds everything drawn and widened by 40 white pixels on
// every side. The image records 400 dots per inch.
QImage render_figure(QCustomPlot& plot);

// The same figure as render_figure's, with the same frame around it, as PDF (Qt's own writer)
// or SVG: the page measures what the raster figure measures at 400 dots per inch, and text
// and lines keep their sizes in points. Throws std::runtime_error where it cannot be drawn.
QByteArray render_vector_figure(QCustomPlot& plot, const QByteArray& format);

// `image` encoded in `format` ("png", "jpeg", "tiff"): PNG deflated for speed (see
// encode_png), TIFF compressed with LZW, JPEG at quality 95. A case text, where given, is
// carried in the metadata: a PNG text chunk, the TIFF image description (model/case/
// figure_case.h reads it back); a JPEG carries none. Throws std::runtime_error with the
// encoder's reason.
QByteArray encode_image(const QImage& image, const QByteArray& format,
                        const std::string& case_text = {});

// The figure of the plot saved to `path` in the format of its extension. The file is written
// beside its target and renamed over it only once complete; a failure throws WriteError and
// leaves any existing file untouched. An extension that names no format fails before
// anything is drawn or written. `case_text`, the case file of the figure's case, goes into its
// metadata as encode_image says.
void save_figure(QCustomPlot& plot, const QString& path, const std::string& case_text = {});

}  // namespace veltrane::results
