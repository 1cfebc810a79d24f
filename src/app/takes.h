// --takes: several recordings of one tape made into one.
#pragma once

#include <string>

#include "app/options.h"
#include "base/text_out.h"
#include "formats/catalogue.h"

namespace app {

// Under --takes, every FILE argument is a take; the last argument is the
// PROGRAM when it names no file and there are two takes before it.
void settleTakes(Options& options);

// Which take each block of the tape came from, one line each on `err`:
// "kelmot: FILE: block N (at S.s s): from take T" ("from takes 1 and 2"
// for one put together from both). Said `always`, or when any block came
// from a take but the first.
void reportTakes(const Catalogue& catalogue, const std::string& shownFile, bool always, TextOut& err);

}  // namespace app
