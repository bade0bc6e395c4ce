// module_resources.h - a built module file's resources as the host reads
// them, for the tests that pin them against tables written out: every
// bitmap's id, size, depth and language, and the version strings.
//
// The module is loaded through the host's module reader (Host::load_module,
// Module::resources): the exported resource directory of a Linux module,
// the real resources of a Windows one. Each bitmap's size and depth come
// from its DIB info header, whichever form the module stores it in.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "panelhost/core/dib.h"
#include "panelhost/core/host.h"
#include "panelhost/core/module.h"
#include "panelhost/core/version_resource.h"
#include "tests/support/probe_runner.h"

namespace test_support {

// One bitmap as a table of the module's artwork gives it.
struct BitmapRow {
    uint32_t id;
    int32_t  width;
    int32_t  height;
    unsigned bits; // per pixel
};

// One bitmap resource as the module carries it.
struct BitmapResource {
    uint32_t             id       = 0;
    uint32_t             language = 0;
    bool                 readable = false; // its info header reads; the fields below are its
    panelhost::DibHeader dib;
};

// What the module file carries, bitmaps in ascending id order.
struct ModuleResources {
    bool                        loaded = false;
    std::string                 error; // why it did not load
    std::vector<BitmapResource> bitmaps;
    std::vector<RESOURCE_ENTRY> versions;
    std::vector<std::string>    version_lines; // of the first version resource, key=value
    std::string                 version_error; // why those did not read
};

// Loads gauges_dir()/NAME with this build's suffix into `host` and reads its
// resources. The host keeps the module, so entries' data stay valid.
inline ModuleResources read_module_resources(panelhost::Host& host, const std::string& name)
{
    ModuleResources    out;
    panelhost::Module* module = host.load_module(module_file(name), out.error);
    if (module == nullptr) return out;
    out.loaded = true;
    for (const RESOURCE_ENTRY& r : module->resources()) {
        if (r.type == RESOURCE_TYPE_VERSION) out.versions.push_back(r);
        if (r.type != RESOURCE_TYPE_BITMAP) continue;
        BitmapResource b;
        b.id       = r.id;
        b.language = r.language;
        std::string unreadable;
        b.readable = r.data != nullptr && panelhost::read_dib_header(r.data, r.size, b.dib, unreadable);
        out.bitmaps.push_back(b);
    }
    std::sort(out.bitmaps.begin(), out.bitmaps.end(),
              [](const BitmapResource& a, const BitmapResource& b) { return a.id < b.id; });
    if (!out.versions.empty())
        panelhost::version_lines(out.versions[0].data, out.versions[0].size, out.version_lines, out.version_error);
    return out;
}

// Every bitmap of the module against `rows` (ascending ids): the same ids,
// no more and no fewer, each of the row's width, height and depth, stored
// uncompressed, in `language`. The height is compared whichever way the
// rows run.
inline void expect_bitmaps(const ModuleResources& module, const std::vector<BitmapRow>& rows, uint32_t language)
{
    ASSERT_TRUE(module.loaded) << module.error;
    std::vector<uint32_t> ids, want_ids;
    for (const BitmapResource& b : module.bitmaps) ids.push_back(b.id);
    for (const BitmapRow& r : rows) want_ids.push_back(r.id);
    ASSERT_EQ(ids, want_ids);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const BitmapRow&      want = rows[i];
        const BitmapResource& got  = module.bitmaps[i];
        SCOPED_TRACE("bitmap " + std::to_string(want.id));
        EXPECT_EQ(got.language, language);
        ASSERT_TRUE(got.readable) << "its info header does not read";
        EXPECT_EQ(got.dib.width, want.width);
        EXPECT_EQ(std::abs(got.dib.height), want.height);
        EXPECT_EQ(got.dib.bits, want.bits);
        EXPECT_EQ(got.dib.compression, 0u) << "uncompressed";
    }
}

// The module's one version resource, id 1 in `language`, and its strings.
inline void expect_version(const ModuleResources& module, const std::vector<std::string>& lines, uint32_t language)
{
    ASSERT_TRUE(module.loaded) << module.error;
    ASSERT_EQ(module.versions.size(), 1u);
    EXPECT_EQ(module.versions[0].id, 1u);
    EXPECT_EQ(module.versions[0].language, language);
    EXPECT_EQ(module.version_error, "");
    EXPECT_EQ(module.version_lines, lines);
}

} // namespace test_support
