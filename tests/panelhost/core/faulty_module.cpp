// faulty_module.cpp - module files whose code goes wrong, one per build
// variant (FAULTY_<variant>): the host must say where, and never die by a
// bare signal or hang.
//
//   crash   the needle's update callback writes through a null pointer once
//           the airspeed it shows reaches 100 kn
//   loop    the same callback never returns once the airspeed reaches 100 kn
//   init    the module's init routine writes through a null pointer
//
// One gauge, "Faulty": a root without a bitmap (pos 0) and a needle on
// the airspeed (token 61, pos 1) whose callback shows it as it stands.
#include "host/gauges.h"
#include "host/records.h"

namespace {

using namespace gauge_records;

constexpr double faulty_airspeed_kn = 100.0;

// Kept where the compiler cannot see their values, so that the fault
// stays the plain one that a careless module makes.
volatile int* volatile nowhere = nullptr;
volatile bool forever          = true;

[[maybe_unused]] void write_nowhere() { *nowhere = 1; }

[[maybe_unused]] void never_return()
{
    while (forever) {
    }
}

void GAUGE_CALL nothing() {}

void GAUGE_CALL faulty_init()
{
#if defined(FAULTY_init)
    write_nowhere();
#endif
}

double GAUGE_CALL airspeed_cb(ELEMENT_NEEDLE* element)
{
    const double airspeed = element->source_var.var_value.n;
    if (airspeed >= faulty_airspeed_kn) {
#if defined(FAULTY_crash)
        write_nowhere();
#elif defined(FAULTY_loop)
        never_return();
#endif
    }
    return airspeed;
}

constexpr int32_t airspeed_token = 61;

ELEMENT_NEEDLE needle_element   = needle(no_bitmap, {20, 20}, 0, nullptr, nullptr, {0, 0}, airspeed_token, airspeed_cb);
ELEMENT_LIST   face_next[]      = {&needle_element.header, nullptr};
ELEMENT_STATIC_IMAGE face       = static_image(no_bitmap, {0, 0}, 0, nullptr, face_next);
ELEMENT_LIST         elements[] = {&face.header, nullptr};

GAUGEHDR  gauge    = gauge_header(700, "Faulty", 40, elements, nullptr);
GAUGEHDR* gauges[] = {&gauge, nullptr};

} // namespace

extern "C" {
GAUGE_EXPORT GAUGESLINKAGE Linkage     = module_linkage(faulty_init, nothing, 0, gauges);
GAUGE_EXPORT GAUGESIMPORT  ImportTable = import_table();
}
