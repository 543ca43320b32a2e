/*
 * Pins down how marks, the layers that hold them and the groups that hold layers behave. A mark is
 * a range of offsets with both ends included; a layer keeps its marks in a list whose order
 * decides lookups, and a group finds its layers by id and tells its listeners of new ones. The
 * helpers build a layer from number pairs and turn layers and groups back into short texts or id
 * lists, so that one comparison checks content and order together.
 */
#include <orv/dadi/XRamLayer.h>
#include <orv/dadi/XRamLayerGroup.h>
#include <orv/XLineInfo.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using orv::dadi::XRam;
using orv::dadi::XRamLayer;
using orv::dadi::XRamLayerGroup;

namespace {

// Marks are appended in the order given, duplicates included, with the default category and
// colour.
XRamLayer layerOf(std::initializer_list<std::pair<long long, long long>> ranges)
{
    XRamLayer layer;
    for (const auto& r : ranges)
        layer.add_mark(XRam(r.first, r.second));
    return layer;
}

// The separator goes before each mark but the first, so {4, 9}, {0, 3} gives "4-9 0-3" with no
// blank at the end.
std::string ranges(const XRamLayer& layer)
{
    std::string s;
    for (const XRam& m : layer)
        s += (s.empty() ? "" : " ") + std::to_string(m.start) + "-" + std::to_string(m.end);
    return s;
}

std::vector<unsigned int> ids(const XRamLayerGroup& g)
{
    std::vector<unsigned int> r;
    for (const XRamLayer& l : g.layers())
        r.push_back(l.id_layer());
    return r;
}

} // namespace

TEST(Mark, ValidityLengthAndTexts)
{
    XRam def;
    EXPECT_FALSE(def.isValid());
    EXPECT_EQ(def.category, 10);
    EXPECT_EQ(def.color, 0xFF73D216u);
    EXPECT_EQ(def.toString().toStdString(), "{ id:10, status NOT VALID }");
    EXPECT_EQ(def.asShortForm().toStdString(), "{}");
    EXPECT_FALSE(XRam(0, 0).isValid());

    const XRam one(0, 1);
    EXPECT_TRUE(one.isValid());
    // len() is end minus start, while the texts count both ends: 0 to 1 has len() 1 but prints
    // len:2, and 4/9 prints 6.
    EXPECT_EQ(one.len(), 1);
    EXPECT_EQ(one.toString().toStdString(), "{  id:10, start:0, end:1, len:2 }");
    EXPECT_EQ(XRam(4, 9, XRam::CATEGORY_SEARCH_RESULT_NOT).asShortForm().toStdString(), "{ NOT - 4/9=6 }");
    EXPECT_EQ(XRam(4, 9).asShortForm().toStdString(), "{ 4/9=6 }");

    // offsets beyond 2 GiB
    const XRam far(3000000000ll, 3000000005ll);
    EXPECT_TRUE(far.isValid());
    EXPECT_EQ(far.len(), 5);
    EXPECT_TRUE(far.isInRange(3000000005ll));
}

TEST(Mark, RangesEqualityAndRowIntersection)
{
    XRam m(4, 9);
    EXPECT_TRUE(m.isInRange(4));
    EXPECT_TRUE(m.isInRange(9));
    EXPECT_FALSE(m.isInRange(10));
    EXPECT_TRUE(m.contains_range(5, 9));
    EXPECT_FALSE(m.contains_range(3, 9));

    XRam other(4, 9, XRam::CATEGORY_WORD, 0x1234);
    other.active = true;
    // Equality looks at start and end alone: category, colour and the active flag all differ from
    // m here.
    EXPECT_TRUE(m == other);
    EXPECT_FALSE(m != other);
    EXPECT_TRUE(m != XRam(4, 8));

    // Takes over the range and the colour but not the category, which stays 10.
    m.set_mark_contents(XRam(1, 2, XRam::CATEGORY_LINE, 0xFF000000u));
    EXPECT_EQ(m.start, 1);
    EXPECT_EQ(m.color, 0xFF000000u);
    EXPECT_EQ(m.category, 10);
    m.reset();
    EXPECT_FALSE(m.isValid());

    orv::XLineInfo row;
    row.posMemory = 20;
    row.lenBytes = 5;
    row.lenTotal = 6;
    // The row begins at 20 and is 6 long in total, so a mark that ends on 20 meets it, while one
    // that ends on 19 or starts on 26 does not.
    EXPECT_TRUE(XRam(10, 20).intersects(row));
    EXPECT_TRUE(XRam(21, 22).intersects(row));
    EXPECT_TRUE(XRam(0, 40).intersects(row));
    EXPECT_FALSE(XRam(0, 19).intersects(row));
    EXPECT_FALSE(XRam(26, 30).intersects(row));
    // lenBytes is still 5, yet the mark that met the row before no longer does: without a total
    // length there is no row to meet.
    row.lenTotal = 0;
    EXPECT_FALSE(XRam(10, 20).intersects(row));
}

TEST(Layer, MergeKeepsOnlyNewRanges)
{
    XRamLayer layer = layerOf({{4, 9}, {4, 9}});
    // Incoming marks are compared with those the layer held before the merge, not with each other:
    // 4-9 is dropped, but both copies of 0-3 come in.
    layer.merge_ramLayer(layerOf({{0, 3}, {4, 9}, {0, 3}}));
    EXPECT_EQ(ranges(layer), "4-9 4-9 0-3 0-3");

    // the large form of the merge gives the same result
    XRamLayer big;
    XRamLayer other;
    // The starts are 0 to 199 and 100 to 299; the 100 ranges in common are dropped, which leaves
    // 200 + 100 = 300 marks, each at the index equal to its start.
    for (long long i = 0; i < 200; ++i) {
        big.add_mark(XRam(i, i + 1));
        other.add_mark(XRam(i + 100, i + 101));
    }
    big.merge_ramLayer(other);
    ASSERT_EQ(big.size(), 300u);
    EXPECT_EQ(big.arMarkRam[200].start, 200);
    EXPECT_EQ(big.arMarkRam[299].start, 299);

    // Unlike the merge, this appends without looking for duplicates: 4 marks become 5.
    layer.add_ram_layer(layerOf({{4, 9}}));
    EXPECT_EQ(layer.size(), 5u);
}

// Room for marks grows twice over as push_back does, keeps the marks in order, and a large block
// (its pages backed before the marks move in) holds them as well as a small one.
TEST(Layer, RoomForMarksGrowsTwiceOverAndKeepsThem)
{
    std::vector<XRam> marks;
    XRamLayer::reserveMarks(marks, 3);
    EXPECT_GE(marks.capacity(), 16u);
    const XRam* before = marks.data();
    XRamLayer::reserveMarks(marks, marks.capacity()); // room enough: nothing moves
    EXPECT_EQ(marks.data(), before);

    int moves = 0;
    for (long long i = 0; i < 200000; ++i) {
        // A changed data pointer shows that the marks were moved to a new block.
        const XRam* was = marks.data();
        XRamLayer::roomForMark(marks);
        if (marks.data() != was)
            ++moves;
        // With a free slot certain, emplace_back cannot reallocate, so every move counted comes
        // from roomForMark.
        ASSERT_LT(marks.size(), marks.capacity());
        marks.emplace_back(i, i + 1);
    }
    EXPECT_LE(moves, 16); // 16 doubled 14 times holds 200,000
    for (long long i = 0; i < 200000; i += 999) {
        ASSERT_EQ(marks[static_cast<size_t>(i)].start, i);
        ASSERT_EQ(marks[static_cast<size_t>(i)].end, i + 1);
    }

    // a count past twice the room is taken as it is
    const size_t size = marks.size();
    XRamLayer::reserveMarks(marks, 5 * marks.capacity());
    EXPECT_GE(marks.capacity(), 5 * size);
    EXPECT_EQ(marks.size(), size);
    EXPECT_EQ(marks.back().start, 199999);
}

TEST(Layer, CategoriesAndPositions)
{
    XRamLayer layer;
    layer.add_mark(XRam(0, 5, XRam::CATEGORY_LINE));
    layer.add_mark(XRam(6, 9, XRam::CATEGORY_LINE));
    layer.add_mark(XRam(4, 9));
    EXPECT_TRUE(layer.contains_mark_line());
    EXPECT_FALSE(layer.contains_mark_paragraph());
    // Takes out just the first mark of the category: 0-5 goes, and 6-9 moves up to index 0.
    layer.remove_mark(XRam::CATEGORY_LINE);
    EXPECT_EQ(ranges(layer), "6-9 4-9");
    EXPECT_EQ(layer.mark_by_category(XRam::CATEGORY_LINE)->start, 6);
    EXPECT_EQ(layer.mark_by_category(XRam::CATEGORY_WORD), nullptr);

    // Position 9 lies in both marks, and the first in list order wins; 5 is left to the second,
    // now that 0-5 is gone.
    EXPECT_EQ(layer.index_mark_from_position(9), 0);
    EXPECT_EQ(layer.index_mark_from_position(5), 1);
    EXPECT_EQ(layer.index_mark_from_position(10), -1);
    EXPECT_EQ(layer.mark_from_position(10), nullptr);

    // no paragraph mark: the shared placeholder, which cannot be written through the layer
    const XRam& p = layer.get_mark_paragraph();
    EXPECT_FALSE(p.isValid());
    // The layer itself is not const here, so the const must come from the method's return type.
    static_assert(std::is_const<std::remove_reference_t<decltype(layer.get_mark_paragraph())>>::value,
                  "read-only placeholder");
    layer.add_mark(XRam(1, 2, XRam::CATEGORY_PARAGRAPH));
    EXPECT_EQ(&layer.get_mark_paragraph(), &layer.arMarkRam.back());
}

TEST(Layer, ActiveMarkMoves)
{
    XRamLayer layer = layerOf({{0, 1}, {2, 3}, {4, 5}});
    EXPECT_EQ(layer.active_mark(), nullptr);
    layer.move_active_mark_index(false); // nothing active: no change
    EXPECT_FALSE(layer.has_active_mark_index());

    layer.set_active_mark_index(2);
    // False steps towards the end of the list and true towards its start, stopping at either end
    // without wrapping round.
    layer.move_active_mark_index(false);
    EXPECT_EQ(layer.active_mark_index(), 2); // the last stays the last
    layer.move_active_mark_index(true);
    EXPECT_EQ(layer.active_mark_index(), 1);
    layer.move_active_mark_index(true);
    layer.move_active_mark_index(true);
    EXPECT_EQ(layer.active_mark_index(), 0); // the first stays the first

    layer.set_active_mark_index(7); // out of range: ignored
    layer.clear_active_mark();
    layer.set_active_mark_index(2);
    // Does not clear the mark that was active before, so 0 and 2 are both active and the lower
    // index is reported.
    layer.set_active_mark_first();
    EXPECT_EQ(layer.active_mark_index(), 0);
    EXPECT_TRUE(layer.arMarkRam[2].active); // two active marks
    // Clears one active mark per call, the first found, which leaves 2 active.
    layer.clear_active_mark();
    EXPECT_EQ(layer.active_mark_index(), 2);

    XRamLayer empty;
    empty.set_active_mark_first();
    empty.set_active_mark_last();
    EXPECT_FALSE(empty.has_active_mark_index());
}

TEST(Layer, ColourOrderAndText)
{
    XRamLayer layer;
    EXPECT_EQ(layer.color_background(), 0xFF73D216u);
    layer.add_mark(XRam(0, 1, XRam::CATEGORY_SEARCH_RESULT));
    layer.add_mark(XRam(0, 9, XRam::CATEGORY_PARAGRAPH));
    layer.add_mark(XRam(0, 3, XRam::CATEGORY_WORD));
    layer.set_color_background(0xFF0000FFu);
    EXPECT_EQ(layer.color_background(), 0xFF0000FFu);
    EXPECT_EQ(layer.arMarkRam[2].color, 0xFF0000FFu);
    // Sorts by category number, largest first; the mark added first, with 10, ends up last.
    layer.adapt_layers_order();
    EXPECT_EQ(layer.arMarkRam[0].category, 50);
    EXPECT_EQ(layer.arMarkRam[1].category, 30);
    EXPECT_EQ(layer.arMarkRam[2].category, 10);
    layer.set_id_layer(1000);
    EXPECT_EQ(layer.toString().toStdString(), "id:1000, size():3");
    EXPECT_TRUE(layer.isValid());
    // Drops the marks but not the id, so validity here hangs on having marks.
    layer.clear();
    EXPECT_FALSE(layer.isValid());
    EXPECT_EQ(layer.id_layer(), 1000u);
}

TEST(LayerGroup, DuplicateIdReturnsTheExistingLayer)
{
    XRamLayerGroup group;
    std::vector<int> added;
    group.add([&](int id) { added.push_back(id); });
    XRamLayer& first = group.add_layer(1000, true);
    first.add_mark(XRam(1, 2));
    XRamLayer& again = group.add_layer(1000, true);
    // The reference is to the stored layer, not a copy, and the listener is not called a second
    // time.
    EXPECT_EQ(&again, &group.layers()[0]);
    EXPECT_EQ(again.size(), 1u);
    EXPECT_EQ(group.size(), 1u);
    EXPECT_EQ(added, std::vector<int>{1000});
}

TEST(LayerGroup, OrderSortAndLookup)
{
    XRamLayerGroup group;
    group.add_layer(5, false);
    group.add_layer(2, false);
    group.add_layer(9, false);
    EXPECT_EQ(ids(group), (std::vector<unsigned int>{5, 2, 9}));
    group.sort_layer();
    EXPECT_EQ(ids(group), (std::vector<unsigned int>{2, 5, 9}));
    // The new layer goes between 5 and 9 when sorted, so the returned reference has to be taken
    // after the sort to still mean layer 7.
    EXPECT_EQ(group.add_layer(7, true).id_layer(), 7u);
    EXPECT_EQ(ids(group), (std::vector<unsigned int>{2, 5, 7, 9}));

    EXPECT_TRUE(group.contains_layer(7));
    EXPECT_FALSE(group.contains_layer(4));
    EXPECT_EQ(group.find_layer(4), nullptr);
    // An unknown id gives an empty placeholder with id 0; find_layer, which returns null, tells
    // the two cases apart.
    const XRamLayer& missing = group.layer_by_ID(4);
    EXPECT_EQ(missing.id_layer(), 0u);
    EXPECT_EQ(missing.size(), 0u);
    static_assert(std::is_const<std::remove_reference_t<decltype(group.layer_by_ID(4))>>::value,
                  "read-only placeholder");
    EXPECT_EQ(&group.layer_by_ID(9), group.find_layer(9));
}

TEST(LayerGroup, ClearEmptiesMarksButKeepsLayers)
{
    XRamLayerGroup group;
    for (unsigned int id : {1u, 2u, 3u})
        group.add_layer(id, false).add_mark(XRam(0, 1));
    // A number from 0 up is a layer's id, not its index, and -1 stands for all layers.
    group.clear(2);
    EXPECT_EQ(group.layer_by_ID(2).size(), 0u);
    EXPECT_EQ(group.layer_by_ID(3).size(), 1u);
    group.clear(-1);
    EXPECT_EQ(group.size(), 3u);
    for (const XRamLayer& l : group.layers())
        EXPECT_EQ(l.size(), 0u);
    EXPECT_EQ(ids(group), (std::vector<unsigned int>{1, 2, 3}));
}

TEST(LayerGroup, ListenersDisabledOrFailing)
{
    XRamLayerGroup group;
    int calls = 0;
    group.add([&](int) { ++calls; });
    group.enable(false);
    group.add_layer(1, false);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(group.size(), 1u);
    group.enable(true);
    // An empty function is accepted when added and throws only when called. By then the layer is
    // stored and the first listener has run, hence one call and a group that contains layer 2.
    group.add(std::function<void(int)>());
    EXPECT_THROW(group.add_layer(2, false), std::bad_function_call);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(group.contains_layer(2));
}

TEST(LayerGroup, MoveTakesLayersAndCallbacks)
{
    XRamLayerGroup source;
    int calls = 0;
    source.add([&](int) { ++calls; });
    source.add_layer(3, false);

    XRamLayerGroup moved(std::move(source));
    EXPECT_EQ(moved.size(), 1u);
    EXPECT_EQ(source.size(), 0u);
    // The move itself notifies nobody; the count rises again only when the new owner adds a layer.
    EXPECT_EQ(calls, 1);
    moved.add_layer(4, false);
    EXPECT_EQ(calls, 2);

    XRamLayerGroup target;
    target.add_layer(8, false);
    // Replaces what the target held: layer 8 is gone rather than merged, and the callback comes
    // along, as the third call shows.
    target = std::move(moved);
    EXPECT_EQ(ids(target), (std::vector<unsigned int>{3, 4}));
    EXPECT_EQ(moved.size(), 0u);
    target.add_layer(5, false);
    EXPECT_EQ(calls, 3);
}
