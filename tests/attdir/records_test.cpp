// The static records of qlm_attdir, read directly: descriptor, import table,
// gauge header, the 33-element chain as built, the failure lists, the gauge
// routines and the chain routines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "attdir/attdir.h"
#include "tests/attdir/chain_table.h"
#include "tests/attdir/chain_walk.h"
#include "tests/support/fake_host.h"

namespace {

using attdir_test::all_flags;
using attdir_test::as_built;
using attdir_test::element_at;
using attdir_test::FailureEntry;
using attdir_test::Failures;
using attdir_test::restore_flags;

// The entries are copied up to the one whose key is 0, which ends a list. A null list and a list
// holding only that end entry both come back empty, so a caller that must tell them apart has to
// look at the pointer itself.
std::vector<FailureEntry> failures_of(const ELEMENT_HEADER* e)
{
    std::vector<FailureEntry> out;
    for (const FAILURE_RECORD* f = e->failures; f != nullptr && f->key != 0; ++f) out.push_back({f->key, f->action});
    return out;
}

TEST(attdir_chain, holds_33_elements_with_the_layout_kinds_bitmaps_places_flags_and_failures)
{
    // This has to stop the test rather than merely fail it, because the loop below indexes the
    // table up to 32.
    ASSERT_EQ(std::size(as_built), 33u);
    for (uint32_t pos = 0; pos < 33; ++pos) {
        const attdir_test::ChainRow& row = as_built[pos];
        SCOPED_TRACE("position " + std::to_string(pos));
        // The name of each position is the position of its element.
        EXPECT_EQ(row.pos, pos);
        const ELEMENT_HEADER* e = element_at(pos);
        // A chain that is too short ends the test here, before the null element would be
        // dereferenced.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->element_type, row.kind);
        EXPECT_EQ(e->resource_id, row.bitmap);
        EXPECT_EQ(e->position.x, row.x);
        EXPECT_EQ(e->position.y, row.y);
        EXPECT_EQ(e->image_flags, row.flags);
        EXPECT_EQ(e->special_instrumentation, 0u);
        EXPECT_EQ(e->previous_position.x, 0);
        EXPECT_EQ(e->previous_position.y, 0);
        EXPECT_EQ(e->previous_element, nullptr);

        const auto want = attdir_test::expected_failures(row.failures);
        const auto got  = failures_of(e);
        // Equal lengths are required first, since the loop indexes both lists by the expected
        // one's size. The order of the entries counts too: a deviation pointer must give key 20
        // before key 14.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].key, want[i].key);
            EXPECT_EQ(got[i].action, want[i].action);
        }
        // The comparison above would also accept a list that holds nothing but its end entry.
        // Elements without failures must carry a null pointer instead.
        if (row.failures == Failures::none) {
            EXPECT_EQ(e->failures, nullptr);
        }
    }
}

TEST(attdir_chain, every_next_list_holds_exactly_the_next_position_and_the_last_has_none)
{
    // The loop stops at 31 because position 32 is the last element, which has no next list at all
    // and is checked separately below.
    for (uint32_t pos = 0; pos < 32; ++pos) {
        SCOPED_TRACE("position " + std::to_string(pos));
        const ELEMENT_HEADER* e = element_at(pos);
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->next_element, nullptr);
        EXPECT_NE(e->next_element[0], nullptr);
        // A second entry would be a branch that element_at never follows, since it takes only the
        // first one. With this check, a walk by first entries is known to reach the whole chain.
        EXPECT_EQ(e->next_element[1], nullptr);
    }
    ASSERT_NE(element_at(32), nullptr);
    EXPECT_EQ(element_at(32)->next_element, nullptr);

    // 33 distinct records: no position is reached twice.
    for (uint32_t a = 0; a <= 32; ++a)
        for (uint32_t b = a + 1; b <= 32; ++b) EXPECT_NE(element_at(a), element_at(b)) << a << " and " << b;
}

TEST(attdir_chain, icons_show_their_one_picture_with_no_source_or_callback)
{
    for (const attdir_test::ChainRow& row : as_built) {
        if (row.kind != ELEMENT_TYPE_ICON) continue;
        SCOPED_TRACE("position " + std::to_string(row.pos));
        // The table's kind decides the cast, not the record's own type field. The layout test
        // above is what compares the two, so if it fails at a position, the result here for that
        // position means nothing.
        const auto* icon = reinterpret_cast<const ELEMENT_ICON*>(element_at(row.pos));
        EXPECT_EQ(icon->source_var.id, 0);
        EXPECT_EQ(icon->update_cb, nullptr);
        EXPECT_EQ(icon->picture_count, 1);
    }
}

TEST(attdir_chain, sliders_follow_their_deviation_and_ball_tokens_without_callbacks)
{
    // A token of 0 marks an axis that no variable drives. The scale beside it in the row is a
    // placeholder and is not compared.
    struct Case {
        uint32_t pos;
        int32_t  x_token;
        double   x_scale;
        int32_t  y_token;
        double   y_scale;
    };
    // clang-format off
    const Case cases[] = {
        { 2, 40, 0.38,  0, 0.0}, // lateral_pointer
        {17, 40, 0.38,  0, 0.0},
        { 4,  0, 0.0,  41, 0.4}, // gs_pointer
        {19,  0, 0.0,  41, 0.4},
        { 7, 69, 0.47,  0, 0.0}, // inclinometer_ball
        {23, 69, 0.47,  0, 0.0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("position " + std::to_string(c.pos));
        const auto* s = reinterpret_cast<const ELEMENT_SLIDER*>(element_at(c.pos));
        EXPECT_EQ(s->source_x.id, c.x_token);
        EXPECT_EQ(s->source_y.id, c.y_token);
        // Only the scale of the driven axis is checked. For position 2 that is x, where a
        // full-scale deviation of 127 gives 127 x 0.38 = 48.26 pixels; its y scale may hold
        // anything.
        if (c.x_token != 0) {
            EXPECT_EQ(s->scale_x, c.x_scale);
        }
        if (c.y_token != 0) {
            EXPECT_EQ(s->scale_y, c.y_scale);
        }
        EXPECT_EQ(s->update_x_cb, nullptr);
        EXPECT_EQ(s->update_y_cb, nullptr);
    }
}

TEST(attdir_chain, sprites_pitch_and_bank_about_their_centres)
{
    // The sphere and the command bars have identical rows on purpose: a change of centre, scale or
    // pitch source in one but not the other would make them drift apart as the aircraft pitches.
    struct Case {
        uint32_t pos;
        int32_t  cx, cy;
        double   texture_scale;
        int32_t  y_token; // pitch, through pitch_limit_callback at 2.0 texture pixels a degree
    };
    // clang-format off
    const Case cases[] = {
        { 8, 145, 128, 0.8, 78}, // attitude_sphere
        {24, 145, 128, 0.8, 78},
        {10, 145, 128, 0.8, 78}, // command_bars move exactly with the sphere
        {26, 145, 128, 0.8, 78},
        { 9, 146, 154, 1.0,  0}, // bank_pointer only turns
        {25, 146, 154, 1.0,  0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("position " + std::to_string(c.pos));
        const auto* s = reinterpret_cast<const ELEMENT_SPRITE*>(element_at(c.pos));
        EXPECT_EQ(s->offset.x, c.cx);
        EXPECT_EQ(s->offset.y, c.cy);
        EXPECT_EQ(s->texture_scale_x, c.texture_scale);
        EXPECT_EQ(s->texture_scale_y, c.texture_scale);
        EXPECT_EQ(s->source_x.id, 0);
        EXPECT_EQ(s->update_x_cb, nullptr);
        EXPECT_EQ(s->source_y.id, c.y_token);
        // With the pitch held to 43 degrees, a scale of 2.0 moves the texture by at most 86 of its
        // pixels either way. The bank pointer has no pitch source, so it must have no callback
        // either.
        if (c.y_token != 0) {
            EXPECT_EQ(s->update_y_cb, &pitch_limit_callback);
            EXPECT_EQ(s->scale_y, 2.0);
        } else {
            EXPECT_EQ(s->update_y_cb, nullptr);
        }
        EXPECT_EQ(s->source_angle.id, 80);
        EXPECT_EQ(s->update_angle_cb, nullptr);
        EXPECT_EQ(s->scale_angle, -1.0);
    }
}

TEST(attdir_chain, height_tape_takes_both_values_from_callbacks_over_0_to_225)
{
    // These are the tapes of the unlit and the lit copy, which must have the same range and
    // callbacks so that switching the lighting does not move the reading.
    for (uint32_t pos : {5u, 20u}) {
        SCOPED_TRACE("position " + std::to_string(pos));
        auto* tape = reinterpret_cast<ELEMENT_MOVING_IMAGE*>(element_at(pos));
        EXPECT_EQ(tape->source_x.id, 0);
        EXPECT_EQ(tape->source_y.id, 0);
        EXPECT_EQ(tape->min_x, 0.0);
        EXPECT_EQ(tape->max_x, 0.0);
        EXPECT_EQ(tape->min_y, 0.0);
        EXPECT_EQ(tape->max_y, 225.0);
        EXPECT_EQ(tape->update_y_cb, &radio_height_callback);
        // The next check calls through this pointer, so a wrong or null callback must end the test
        // here.
        ASSERT_EQ(tape->update_x_cb, &tape_x_callback);
        EXPECT_EQ(tape->update_x_cb(tape), 1.0); // the tape never moves sideways
    }
}

TEST(attdir_frame, header_names_attdir_with_its_routines_size_callback_and_no_click_area)
{
    ASSERT_NE(Linkage.gauges, nullptr);
    GAUGEHDR* h = Linkage.gauges[0];
    ASSERT_EQ(h, &attdir_gauge_header);
    EXPECT_EQ(Linkage.gauges[1], nullptr);

    EXPECT_EQ(h->header_version, 700);
    EXPECT_STREQ(h->gauge_name, "attdir");
    // The gauge's own list holds a single element, the face, and everything else hangs from it.
    // That is why element_at can start at the first entry and still reach each position.
    ASSERT_NE(h->elements, nullptr);
    EXPECT_EQ(h->elements[0]->resource_id, 0x1000);
    EXPECT_EQ(h->elements[1], nullptr);
    EXPECT_EQ(h->query_routine, &attdir_query);
    EXPECT_EQ(h->install_routine, &attdir_install);
    EXPECT_EQ(h->initialize_routine, &attdir_initialize);
    EXPECT_EQ(h->update_routine, &attdir_update);
    EXPECT_EQ(h->generate_routine, &attdir_generate);
    EXPECT_EQ(h->draw_routine, &attdir_draw);
    EXPECT_EQ(h->kill_routine, &attdir_kill);
    EXPECT_EQ(h->size_x_mm, 38u);
    EXPECT_EQ(h->size_y_mm, 0u);
    EXPECT_EQ(h->gauge_callback, &attdir_callback);
    EXPECT_EQ(h->user_data, 0u);
    EXPECT_EQ(h->parameters, nullptr);
    EXPECT_EQ(h->usage, nullptr);

    const MOUSERECT* m = h->mouse_rect;
    ASSERT_NE(m, nullptr);
    // The mouse list has one parent entry with an empty box and no event or function, followed by
    // the end marker that closes the list.
    EXPECT_EQ(m[0].rect_type, MOUSE_RECT_PARENT);
    EXPECT_EQ(m[0].box.x, 0);
    EXPECT_EQ(m[0].box.y, 0);
    EXPECT_EQ(m[0].box.w, 0);
    EXPECT_EQ(m[0].box.h, 0);
    EXPECT_EQ(m[0].cursor, CURSOR_NONE);
    EXPECT_EQ(m[0].help_id, 0);
    EXPECT_EQ(m[0].mouse_flags, 0u);
    EXPECT_EQ(m[0].event_id, 0u);
    EXPECT_EQ(m[0].mouse_function, nullptr);
    EXPECT_EQ(m[1].rect_type, MOUSE_RECT_EOL);
}

TEST(attdir_frame, descriptor_and_import_table_are_those_of_a_gauge_module)
{
    EXPECT_EQ(Linkage.module_id, 0x13u);
    // One function serves as both init and deinit. The null check comes first because two null
    // pointers would also compare equal.
    ASSERT_NE(Linkage.module_init, nullptr);
    EXPECT_EQ(Linkage.module_deinit, Linkage.module_init);
    EXPECT_EQ(Linkage.flags, 0u);
    EXPECT_EQ(Linkage.priority, 0u);
    EXPECT_EQ(Linkage.module_version, 0u);

    EXPECT_EQ(ImportTable.panels.id, 0x0Fu);
    // This holds only while no host table is in place, so a test that left one behind in the same
    // process would make it fail.
    EXPECT_EQ(ImportTable.panels.table, nullptr); // until the host fills it
    EXPECT_EQ(ImportTable.end.id, 0u);
    EXPECT_EQ(ImportTable.end.table, nullptr);
}

TEST(attdir_frame, each_gauge_routine_passes_the_chain_root_to_its_phase)
{
    test_support::FakeHost host;
    const ELEMENT_HEADER*  root = element_at(0);
    char                   root_text[32];
    // The form of a printed pointer depends on the platform, so the expected text is made at run
    // time with %p instead of being written out. It has to match the way the fake host prints
    // addresses in its log.
    std::snprintf(root_text, sizeof root_text, "%p", static_cast<const void*>(root));
    const std::string r = root_text;

    struct Case {
        void (*call)();
        std::string expected;
    };
    // The arguments 4711 and 3 are arbitrary. They show that install and generate hand their
    // parameter on to the host, where it appears after the root's address.
    const Case cases[] = {
        {[] { attdir_query(); }, "element_list_query " + r},
        {[] { attdir_install(4711); }, "element_list_install " + r + " 4711"},
        {[] { attdir_initialize(); }, "element_list_initialize " + r},
        {[] { attdir_update(); }, "element_list_update " + r},
        {[] { attdir_generate(3); }, "element_list_generate " + r + " 3"},
        {[] { attdir_draw(); }, "element_list_plot " + r},
        {[] { attdir_kill(); }, "element_list_kill " + r},
    };
    for (const Case& c : cases) {
        // The log is emptied before each call, so a size of one proves that the routine made
        // exactly one service call, not that the calls add up.
        host.calls.clear();
        c.call();
        ASSERT_EQ(host.calls.size(), 1u);
        EXPECT_EQ(host.calls[0], c.expected);
    }
    // None of the seven routines may look up a variable itself; reading tokens is left to the
    // host's element services.
    EXPECT_TRUE(host.reads.empty());
}

// ---- chain routines -----------------------------------------------------------------------

class chain_routines : public ::testing::Test {
protected:
    // The records are static and shared by all tests in the process, and the layout test expects
    // the flags as built. Saving them here and restoring them in TearDown, which also runs after a
    // failed ASSERT, keeps these tests independent of their order.
    void                  SetUp() override { saved_ = all_flags(); }
    void                  TearDown() override { restore_flags(saved_); }
    std::vector<uint32_t> saved_;
};

TEST_F(chain_routines, steps_address_positions_from_the_root)
{
    ELEMENT_HEADER* root = element_at(0);
    // A mask of 0 neither sets nor clears a bit, so both routines serve here as plain lookups by
    // step count. The last element's flags are checked below to confirm it.
    EXPECT_EQ(show_chain_element(root, 0, 0), root); // steps 0: the face itself
    EXPECT_EQ(show_chain_element(root, 1, 0)->resource_id, 0x3000);
    EXPECT_EQ(hide_chain_element(root, 22, 0)->resource_id, 0x3035);
    ELEMENT_HEADER* last = hide_chain_element(root, 32, 0);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last, element_at(32));
    EXPECT_EQ(last->resource_id, 0x2000);
    EXPECT_EQ(last->image_flags, 0x4001u);
    // Starting further down counts from there.
    EXPECT_EQ(show_chain_element(element_at(17), 15, 0), element_at(32));
}

TEST_F(chain_routines, beyond_the_last_position_returns_null_and_changes_nothing)
{
    ELEMENT_HEADER* root = element_at(0);
    // 33 is the first count past the end. The largest 32-bit value checks that the walk stops at
    // the chain's end and that the count does not wrap round.
    for (uint32_t steps : {33u, 34u, 100u, std::numeric_limits<uint32_t>::max()}) {
        SCOPED_TRACE("steps " + std::to_string(steps));
        EXPECT_EQ(hide_chain_element(root, steps, IMAGE_HIDDEN), nullptr);
        // Clearing with every bit set would wipe the flags of whatever element it touched, so even
        // one wrong write shows up in the comparison that follows.
        EXPECT_EQ(show_chain_element(root, steps, 0xFFFFFFFFu), nullptr);
        EXPECT_EQ(all_flags(), saved_);
    }
    // Counting from position 30, three steps would land on 33, one past the last. The limit is
    // thus the end of the chain and not a fixed number of steps.
    EXPECT_EQ(hide_chain_element(element_at(30), 3, IMAGE_HIDDEN), nullptr);
    EXPECT_EQ(all_flags(), saved_);
}

TEST_F(chain_routines, set_and_clear_only_the_given_bits)
{
    struct Case {
        bool     hide;
        uint32_t pos;
        uint32_t bits;
        uint32_t before;
        uint32_t after;
    };
    // clang-format off
    const Case cases[] = {
        {true,   3, IMAGE_HIDDEN, 0x00000002, 0x40000002}, // gs_scale out of view
        {false, 11, IMAGE_HIDDEN, 0x40000003, 0x00000003}, // radalt_flag into view
        {true,  12, IMAGE_HIDDEN, 0x40000003, 0x40000003}, // already hidden: unchanged
        {false, 16, IMAGE_HIDDEN, 0x00000001, 0x00000001}, // already visible: unchanged
        {false, 28, IMAGE_HIDDEN, 0x40004003, 0x00004003}, // lit flag keeps its lit bit
        {true,   0, 0x00000010,   0x00000001, 0x00000011}, // any mask, not only the hidden bit
        {false, 24, 0x00004000,   0x00004001, 0x00000001},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("position " + std::to_string(c.pos));
        // The previous case has left its element changed. Each row's starting flags are those as
        // built, so they must be put back first.
        restore_flags(saved_);
        ELEMENT_HEADER* e = element_at(c.pos);
        ASSERT_EQ(e->image_flags, c.before);
        // Hiding sets the bits of the mask and showing clears them. At position 28, 0x40004003
        // without 0x40000000 leaves 0x00004003.
        ELEMENT_HEADER* got = c.hide ? hide_chain_element(element_at(0), c.pos, c.bits)
                                     : show_chain_element(element_at(0), c.pos, c.bits);
        EXPECT_EQ(got, e);
        EXPECT_EQ(e->image_flags, c.after);
        // Nothing else moved.
        auto flags   = all_flags();
        // The one flag word that was meant to change is set back in the copy, so comparing the
        // whole vector tests all the other positions at once.
        flags[c.pos] = saved_[c.pos];
        EXPECT_EQ(flags, saved_);
    }
}

TEST(chain_walk, stops_at_a_missing_start_or_an_empty_next_list)
{
    // A small chain of its own: a -> b, and b's next list is empty.
    ELEMENT_LIST   empty[] = {nullptr};
    // The elements are built from the end backwards because each list needs the address of the
    // element after it. They are local and not linked to the gauge, so nothing has to be restored.
    ELEMENT_HEADER b{};
    b.image_flags         = 0x1;
    b.next_element        = empty;
    ELEMENT_LIST   to_b[] = {&b, nullptr};
    ELEMENT_HEADER a{};
    a.image_flags  = 0x2;
    a.next_element = to_b;

    EXPECT_EQ(hide_chain_element(&a, 1, IMAGE_HIDDEN), &b);
    EXPECT_EQ(b.image_flags, 0x40000001u);
    // The second step finds b's list present but with a null first entry. The module's own chain
    // ends with a null list pointer instead, so it cannot exercise this case.
    EXPECT_EQ(hide_chain_element(&a, 2, IMAGE_HIDDEN), nullptr);
    EXPECT_EQ(show_chain_element(&a, 3, IMAGE_HIDDEN), nullptr);
    // A null start gives null even for zero steps, where no walking is done, so the flags must not
    // be touched before the pointer has been checked.
    EXPECT_EQ(show_chain_element(nullptr, 0, IMAGE_HIDDEN), nullptr);
    EXPECT_EQ(hide_chain_element(nullptr, 5, IMAGE_HIDDEN), nullptr);
    EXPECT_EQ(a.image_flags, 0x2u);
    // The hidden bit set by the first call is still there, so the later show call that ran past
    // the end did not clear it on the last element it reached.
    EXPECT_EQ(b.image_flags, 0x40000001u);
}

// ---- element callbacks -----------------------------------------------------------------------

TEST(pitch_limit_callback, holds_the_pitch_to_43_degrees_either_way)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double pitch;
        double shown;
    };
    // clang-format off
    const Case cases[] = {
        {50.0, 43.0}, {43.0, 43.0}, {43.000001, 43.0}, {-43.0, -43.0}, {-50.0, -43.0},
        {12.5, 12.5}, {0.0, 0.0},   {-42.9, -42.9},    {inf, 43.0},    {-inf, -43.0},
        {1e300, 43.0},
    };
    // clang-format on
    for (uint32_t pos : {8u, 10u, 24u, 26u}) {
        // The cast is valid because these four positions are the sphere and the command bars of
        // both copies, the sprites that take their pitch through this callback.
        auto* sprite = reinterpret_cast<ELEMENT_SPRITE*>(element_at(pos));
        for (const Case& c : cases) {
            SCOPED_TRACE("position " + std::to_string(pos) + ", pitch " + std::to_string(c.pitch));
            sprite->source_y.var_value.n = c.pitch; // as the host reads token 78 into it
            EXPECT_EQ(sprite->update_y_cb(sprite), c.shown);
        }
        sprite->source_y.var_value.n = std::nan("");
        // NaN compares unequal even to itself, so it needs isnan and could not be a row in the
        // table above.
        EXPECT_TRUE(std::isnan(sprite->update_y_cb(sprite))); // passed on unchanged, like any value within
        // The sprite is a static record, so the value is cleared to keep a NaN from reaching tests
        // that run later.
        sprite->source_y.var_value.n = 0.0;
    }
}

} // namespace
