#pragma once

// The screen of the offscreen platform on which the windows are tested.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <QDir>

namespace veltrane::testing {

// The offscreen platform's one screen is 800 x 600 unless it is configured. The windows are
// tested on a desktop's screen, 1920 x 1080, or on the one VELTRANE_TEST_SCREEN names
// ("1366x768", a laptop's), at the platform's own 96 dots per inch.
// Call before the application object is made.
inline void configure_offscreen_screen()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || std::string(platform) != "offscreen") {
        return;
    }
    int width = 1920;
    int height = 1080;
    if (const char* size = std::getenv("VELTRANE_TEST_SCREEN")) {
        if (std::sscanf(size, "%dx%d", &width, &height) != 2) {
            std::fprintf(stderr, "VELTRANE_TEST_SCREEN=%s is not WIDTHxHEIGHT\n", size);
            std::exit(2);
        }
    }
    const std::string path = QDir::tempPath().toStdString() + "/veltrane-offscreen-" +
                             std::to_string(width) + "x" + std::to_string(height) + ".json";
    std::ofstream config(path, std::ios::trunc);
    config << R"({"screens": [{"name": "offscreen", "x": 0, "y": 0, "width": )" << width
           << R"(, "height": )" << height
           << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})" << '\n';
    config.close();
    const std::string value = "offscreen:configfile=" + path;
    setenv("QT_QPA_PLATFORM", value.c_str(), 1);
}


}  // namespace veltrane::testing
