// boundary.h - the module boundary as the host sees it: the records and
// services of host/gauges.h, without the helpers that only module code uses.
#pragma once

#ifndef GAUGE_HOST_SIDE
#define GAUGE_HOST_SIDE
#endif
#include "host/gauges.h"
