/*
 * Checks how CPolygonTreeInterface turns a flat list of polygons and their parent rows into a
 * filtered, ordered list of results. SetPolygons and SetHierarchy hand over the input, Create
 * drops polygons by area and builds the results, and GetResultPolygons reads them. Most input is
 * rectangles named by index, so comparing lists of names shows both which polygons stayed and in
 * what order. The results must not lean on the input, which may be destroyed right after Create.
 */
#include "platform/geometry/polygontreeinterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An axis-aligned rectangle named after its index, counter-clockwise unless cw.
std::unique_ptr<CPolyline> rectangle(const char *name, double w, double h, bool cw = false)
{
    auto p = std::make_unique<CPolyline>();
    // The ring holds its four corners once, without repeating the first, and is not marked as
    // closed. With w = 3 and h = 2 it runs (10, 20), (13, 20), (13, 22), (10, 22).
    p->AddPoint(10.0, 20.0, 0.0);
    if (cw) {
        p->AddPoint(10.0, 20.0 + h, 0.0);
        p->AddPoint(10.0 + w, 20.0 + h, 0.0);
        p->AddPoint(10.0 + w, 20.0, 0.0);
    } else {
        p->AddPoint(10.0 + w, 20.0, 0.0);
        p->AddPoint(10.0 + w, 20.0 + h, 0.0);
        p->AddPoint(10.0, 20.0 + h, 0.0);
    }
    p->SetName(name);
    return p;
}

// Hierarchy row i belongs to polygon i and its fourth entry is the index of the parent, with -1
// for a root. The other three entries stay -1, so the expected orders must come from the parents
// alone.
std::vector<int> row(int parent) { return {-1, -1, -1, parent}; }

std::vector<std::string> resultNames(CPolygonTreeInterface &tree)
{
    std::vector<std::string> names;
    for (CPolyline *p : tree.GetResultPolygons())
        names.emplace_back(p->GetName().GetString());
    return names;
}

// Builds a tree from rectangles of the given areas (w = area, h = 1) and rows.
std::vector<std::string> build(CPolygonTreeInterface &tree, const std::vector<double> &areas,
                               std::vector<std::vector<int>> rows, float minArea)
{
    std::vector<std::unique_ptr<CPolyline>> owned;
    std::vector<CPolyline *> list;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        // Odd indices wind clockwise, so the area tests also cover rings whose signed area has the
        // opposite sign. An area of 2.5 at index 1 becomes a clockwise 2.5 x 1 rectangle named
        // "1".
        owned.push_back(rectangle(std::to_string(i).c_str(), areas[i], 1.0, i % 2 == 1));
        list.push_back(owned.back().get());
    }
    tree.Clear();
    tree.SetPolygons(list);
    tree.SetHierarchy(rows);
    tree.Create(minArea);
    return resultNames(tree);  // read while the input still exists
}

using Names = std::vector<std::string>;

// An area equal to the limit stays. At 2.5 the polygons of 4, 2.5 and 100 are kept and 0.0001 is
// dropped; at 4.0001 just the 100 is left. The flat hierarchy makes them all roots, so no polygon
// goes because of its parent.
TEST(PolygonTree, AreaThresholdKeepsPolygonsAtOrAboveIt)
{
    struct Case { const char *name; float minArea; Names kept; };
    const std::vector<double> areas = {4.0, 2.5, 0.0001, 100.0};
    const std::vector<std::vector<int>> flat(4, row(-1));
    for (const Case &c : {Case{"zero keeps all", 0.0f, {"0", "1", "2", "3"}},
                          Case{"the floor keeps an area equal to it", 0.0001f, {"0", "1", "2", "3"}},
                          Case{"equal area is kept", 4.0f, {"0", "3"}},
                          Case{"just above drops", 4.0001f, {"3"}},
                          Case{"clockwise counts unsigned", 2.5f, {"0", "1", "3"}},
                          Case{"above everything", 1e6f, {}}}) {
        SCOPED_TRACE(c.name);
        CPolygonTreeInterface tree;
        EXPECT_EQ(build(tree, areas, flat, c.minArea), c.kept);
    }
}

TEST(PolygonTree, DegenerateRingsHaveNoArea)
{
    CPolygonTreeInterface tree;
    auto line = std::make_unique<CPolyline>();
    line->AddPoint(0.0, 0.0, 0.0);
    line->AddPoint(5.0, 5.0, 0.0);
    auto empty = std::make_unique<CPolyline>();
    std::vector<CPolyline *> list = {line.get(), empty.get()};
    std::vector<std::vector<int>> rows = {row(-1), row(-1)};
    tree.SetPolygons(list);
    tree.SetHierarchy(rows);
    tree.Create(0.0001f);
    EXPECT_TRUE(tree.GetResultPolygons().empty());
}

TEST(PolygonTree, HierarchyOrderAndDroppedDescendants)
{
    struct Case { const char *name; std::vector<double> areas; std::vector<std::vector<int>> rows;
                  Names kept; };
    const Case cases[] = {
        {"flat keeps input order", {5, 5, 5}, {row(-1), row(-1), row(-1)}, {"0", "1", "2"}},
        // 1 and 2 are roots; 3 is 1's child, 0 is 2's child, 4 is 0's child.
        {"pre-order, children in input order", {5, 5, 5, 5, 5},
         {row(2), row(-1), row(-1), row(1), row(0)}, {"1", "3", "2", "0", "4"}},
        {"a small parent drops its large descendants", {5, 1, 5, 5},
         {row(-1), row(0), row(1), row(-1)}, {"0", "3"}},
        {"a parent out of range makes a root", {5, 5, 5}, {row(7), row(-1), row(-5)},
         {"0", "1", "2"}},
        {"missing or short rows make roots", {5, 5, 5}, {row(-1), {0, 1}}, {"0", "1", "2"}},
        {"rows without a polygon are ignored", {5, 5},
         {row(-1), row(0), row(0), row(1), row(99)}, {"0", "1"}},
        {"a cycle reached from no root is left out", {5, 5, 5}, {row(1), row(0), row(-1)},
         {"2"}},
        {"no polygons", {}, {row(-1), row(0)}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CPolygonTreeInterface tree;
        // The limit of 2 parts the areas of 5 from the single 1. In the small parent case polygon
        // 1 falls below it, and 2 goes too because its parent is 1, though its own area is 5.
        EXPECT_EQ(build(tree, c.areas, c.rows, 2.0f), c.kept);
    }
}

TEST(PolygonTree, ResultsAreClosedCopiesThatOutliveTheInput)
{
    CPolygonTreeInterface tree;
    CPolyline *input = rectangle("7", 3.0, 2.0).release();
    ASSERT_FALSE(input->IsClosed());
    std::vector<CPolyline *> list = {input};
    std::vector<std::vector<int>> rows = {row(-1)};
    tree.SetPolygons(list);
    tree.SetHierarchy(rows);
    tree.Create(6.0f);
    delete input;  // the engine deletes its polylines right after Create

    ASSERT_EQ(tree.GetResultPolygons().size(), 1u);
    CPolyline *result = tree.GetResultPolygons()[0];
    EXPECT_NE(result, input);
    EXPECT_TRUE(result->IsClosed());
    EXPECT_EQ(result->GetName(), CString("7"));
    const double expected[][2] = {{10, 20}, {13, 20}, {13, 22}, {10, 22}};
    // Closing sets a mark and adds no point: the copy still has four corners, not a fifth that
    // repeats the first.
    ASSERT_EQ(result->GetSize(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(result->GetPoint(i).x, expected[i][0]);
        EXPECT_EQ(result->GetPoint(i).y, expected[i][1]);
    }

    // Create forgot the deleted input: a second one builds nothing from it.
    tree.Create(0.0f);
    EXPECT_TRUE(tree.GetResultPolygons().empty());
}

TEST(PolygonTree, ClearEmptiesAndANewBuildReplacesTheResults)
{
    CPolygonTreeInterface tree;
    EXPECT_EQ(build(tree, {5, 5}, {row(-1), row(-1)}, 1.0f), (Names{"0", "1"}));
    // A list of one after a list of two shows that results of the earlier build do not pile up.
    EXPECT_EQ(build(tree, {5}, {row(-1)}, 1.0f), (Names{"0"}));
    tree.Clear();
    EXPECT_TRUE(tree.GetResultPolygons().empty());
}

TEST(PolygonTree, EditingTheResultVectorLeaksNothing)
{
    // The tree must release its polygons even when a caller empties the vector it
    // hands out (checked by the leak checker).
    CPolygonTreeInterface tree;
    build(tree, {5, 5}, {row(-1), row(-1)}, 1.0f);
    tree.GetResultPolygons().clear();
    tree.Clear();
    EXPECT_TRUE(tree.GetResultPolygons().empty());
}

}  // namespace
