// drawing.cpp - the probe's render line in a build with the drawing
// library: the gauge drawn at its dial size into a PNG file.
#include "panelhost/commands/commands.h"
#include "panelhost/draw/png.h"

namespace panelhost {

GaugeRenderer gauge_renderer() { return write_gauge_png; }

} // namespace panelhost
