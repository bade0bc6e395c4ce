// sweep.h - `panelhost sweep`: one gauge across a variable's range, as a
// table of what every element shows and one sheet of pictures, so that a
// builder sees at once whether a dial's marks and its pointer agree from
// one end of the scale to the other.
//
//   panelhost sweep MODULE_FILE GAUGE VARIABLE FROM TO STEPS --out DIR [--set VAR VALUE ...]
//
// STEPS values from FROM to TO, both ends included, evenly spaced. At each
// the gauge runs update passes until it settles (two passes in a row hand
// the painter the same elements), at most max_settle_passes. DIR/sweep.csv
// has a header row and one row per value: the value, the passes run, whether
// the gauge settled, then a group of columns per element (whether it is
// drawn, and what its kind shows: needle angle, text, picture, fractions,
// shifts and sprite angle). DIR/sweep.png is the gauge at every value, four
// to a row, each labelled with the variable and its value.
#pragma once

#include <string>
#include <vector>

namespace panelhost {

constexpr int max_settle_passes = 500; // a lag of 0.8 a pass is settled to the last bit well within it
constexpr int max_sweep_steps   = 100;

int sweep_command(const std::vector<std::string>& args);

} // namespace panelhost
