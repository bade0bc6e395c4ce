// windows_host.cpp - loading a module file with the Windows API, serving its
// variable reads, walking its trees and calling its text and mouse callbacks.
#include "tests/windows/windows_host.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

namespace windows_test {

namespace {

// The service table's functions get no host object passed in, so the lookup finds its simulator
// through this pointer. LoadedModule's constructor sets it and its destructor clears it; a second
// live module would redirect the first one's reads.
Simulator* serving = nullptr;

// Copies the raw bits, so a value stored as a double and one stored as an integer take the same
// path. A token that was not set gives zero bits, which read as 0 either way.
void GAUGE_CALL serve_lookup_var(MODULE_VAR* var)
{
    const auto it       = serving->values.find(var->id);
    var->var_value.bits = it == serving->values.end() ? 0 : it->second.bits;
}

// clang-format off
// The module files under test read variables and nothing else of the host;
// a call of any other service would stop the test at the null entry.
PANELS services = {PANELS_VERSION, 0, serve_lookup_var, nullptr, nullptr, nullptr, nullptr,
                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
// clang-format on

} // namespace

std::vector<uint8_t> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Simulator::set(int32_t token, double value)
{
    VAR_VALUE v{};
    v.n           = value;
    values[token] = v;
}

void Simulator::set_int32(int32_t token, uint32_t value)
{
    VAR_VALUE v{};
    v.bits        = value;
    values[token] = v;
}

// Each early return leaves linkage_ null, so loaded() is false and error_ says why. After a
// missing export the library stays mapped until the destructor frees it.
LoadedModule::LoadedModule(const std::string& name, Simulator& simulator)
{
    const std::string path = test_support::module_file(name);
    handle_                = LoadLibraryA(path.c_str());
    if (handle_ == nullptr) {
        error_ = path + ": LoadLibrary failed, error " + std::to_string(GetLastError());
        return;
    }
    auto* linkage = reinterpret_cast<GAUGESLINKAGE*>(GetProcAddress(handle_, LINKAGE_SYMBOL));
    imports_      = reinterpret_cast<GAUGESIMPORT*>(GetProcAddress(handle_, IMPORT_TABLE_SYMBOL));
    if (linkage == nullptr || imports_ == nullptr) {
        error_ = path + ": " + (linkage == nullptr ? LINKAGE_SYMBOL : IMPORT_TABLE_SYMBOL) + " not exported";
        return;
    }
    // The simulator and the table are in place before module_init runs, so a variable read made
    // there is already served.
    serving                = &simulator;
    imports_->panels.table = &services;
    linkage_               = linkage;
    if (linkage_->module_init != nullptr) linkage_->module_init();
}

LoadedModule::~LoadedModule()
{
    // The deinit routine is code of the library, so it has to run before FreeLibrary unmaps it.
    // Pointers that gauge() handed out are dead after that.
    if (linkage_ != nullptr && linkage_->module_deinit != nullptr) linkage_->module_deinit();
    if (handle_ != nullptr) FreeLibrary(handle_);
    serving = nullptr;
}

// Needs loaded() to be true, since linkage_ is dereferenced unchecked. The list ends at a null
// pointer; a gauge without a name gives an empty string, which keeps the positions in step with
// the descriptor.
std::vector<std::string> LoadedModule::gauge_names() const
{
    std::vector<std::string> names;
    for (GAUGEHDR** g = linkage_->gauges; g != nullptr && *g != nullptr; ++g)
        names.push_back((*g)->gauge_name != nullptr ? (*g)->gauge_name : "");
    return names;
}

GAUGEHDR* LoadedModule::gauge(const std::string& name) const
{
    for (GAUGEHDR** g = linkage_->gauges; g != nullptr && *g != nullptr; ++g)
        if ((*g)->gauge_name != nullptr && name == (*g)->gauge_name) return *g;
    return nullptr;
}

namespace {

// An element enters `seen` before its children are visited, so a shared element is listed once and
// a cycle ends.
void walk(ELEMENT_HEADER* element, std::set<ELEMENT_HEADER*>& seen, std::vector<ELEMENT_HEADER*>& out)
{
    if (element == nullptr || !seen.insert(element).second) return;
    out.push_back(element);
    for (ELEMENT_LIST* next = element->next_element; next != nullptr && *next != nullptr; ++next)
        walk(*next, seen, out);
}

} // namespace

std::vector<ELEMENT_HEADER*> elements_of(const GAUGEHDR& gauge)
{
    std::vector<ELEMENT_HEADER*> out;
    std::set<ELEMENT_HEADER*>    seen;
    for (ELEMENT_LIST* root = gauge.elements; root != nullptr && *root != nullptr; ++root) walk(*root, seen, out);
    return out;
}

std::vector<int32_t> bitmaps_of(const ELEMENT_HEADER& element)
{
    // A negative id stands for no bitmap, as on a text element with -1.
    const int32_t id = element.resource_id;
    if (id < 0) return {};
    switch (element.element_type) {
    case ELEMENT_TYPE_ICON: {
        std::vector<int32_t> pictures;
        // The type tag is what makes this cast valid. An icon with id 100 and three pictures gives
        // 100, 101 and 102; a count of 0 gives nothing.
        const int32_t        count = reinterpret_cast<const ELEMENT_ICON&>(element).picture_count;
        for (int32_t n = 0; n < count; ++n) pictures.push_back(id + n);
        return pictures;
    }
    case ELEMENT_TYPE_SPRITE:
    case ELEMENT_TYPE_MOVING_IMAGE: return {id, id + 1};
    default: return {id};
    }
}

Text update_text(ELEMENT_STRING& element, std::size_t capacity)
{
    // The callback is told of `capacity` bytes only. The 16 filled bytes behind them catch a short
    // overrun inside this buffer, where it shows as a changed byte.
    constexpr std::size_t guard     = 16;
    constexpr char        untouched = '\x5A';
    std::vector<char>     buffer(capacity + guard, untouched);
    element.string      = buffer.data();
    element.string_size = uint32_t(capacity);
    element.update_cb(&element);
    // The buffer dies on return while the element lives on in the module, so the pointer must not
    // stay behind.
    element.string      = nullptr;
    element.string_size = 0;

    Text        t;
    const void* nul = std::memchr(buffer.data(), '\0', capacity);
    t.terminated    = nul != nullptr;
    // Without a NUL the length is given explicitly, so the copy does not run on into the guard
    // bytes.
    t.text          = t.terminated ? std::string(buffer.data()) : std::string(buffer.data(), capacity);
    for (std::size_t i = capacity; i < buffer.size(); ++i) t.overrun = t.overrun || buffer[i] != untouched;
    return t;
}

bool click(GAUGEHDR& gauge, int32_t x, int32_t y)
{
    for (MOUSERECT* m = gauge.mouse_rect; m != nullptr && m->rect_type != MOUSE_RECT_EOL; ++m) {
        if (m->rect_type != MOUSE_RECT_CHILD) continue;
        const PIXBOX& b = m->box;
        // The box is half open: x = 10 with w = 5 takes 10 to 14. The first child rectangle that
        // holds the point decides, even when it has no callback.
        if (x < b.x || x >= b.x + b.w || y < b.y || y >= b.y + b.h) continue;
        if (m->mouse_function == nullptr) return false;
        PIXPOINT point{x, y};
        m->mouse_function(&point, m->mouse_flags);
        return true;
    }
    return false;
}

} // namespace windows_test
