// veltrane-table: the energy table, characteristics, sweeps and the critical coagulation
// concentration of Veltrane's model, from the command line.
#include <string_view>
#include <vector>

#include "table_program.h"

int main(int argc, char* argv[])
{
    const std::vector<std::string_view> words(argv + 1, argv + argc);
    return veltrane::cli::run_table_program(words);
}
