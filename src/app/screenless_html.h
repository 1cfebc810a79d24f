// --format=html without a screen: one page for every program chosen,
// printed or saved as --print and --save say.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/screenless.h"
#include "formats/catalogue.h"

namespace app {

// The page for the programs `chosen` of `catalogue`: their listings as
// --print would write them with `config` and `options` (the Spectrum's
// characters always drawn as it draws them), each in a section under its
// title row; with several programs each heading starts with its row
// number and the page is named after `fileName`.
std::string htmlPageOf(const Catalogue& catalogue, const std::vector<std::size_t>& chosen, const ConfigBlock& config,
                       const Options& options, const std::string& fileName);

// Prints or saves that page. Returns the exit status.
int runHtml(const Catalogue& catalogue, const std::vector<std::size_t>& chosen, const ConfigBlock& config,
            const Options& options, const ProcessIo& io, const std::string& fileName);

}  // namespace app
