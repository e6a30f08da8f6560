/*
 * Checks that CPolyline returns its points in the order added, that Clear drops the points but
 * leaves the name and the closed mark, and that deleting through CBaseElement frees the whole
 * object.
 */
#include "platform/geometry/polyline.h"

#include <gtest/gtest.h>

#include <memory>

TEST(Polyline, KeepsPointsInOrderAndClearKeepsNameAndMark)
{
    CPolyline line;
    EXPECT_EQ(line.GetSize(), 0);
    EXPECT_FALSE(line.IsClosed());
    line.AddPoint(1.5, -2.0, 0.0);
    // 500037.8125 is a whole number of sixteenths, so a double holds it exactly and EXPECT_EQ can
    // compare it.
    line.AddPoint(500037.8125, 3.0, 7.0);
    line.SetName("12");
    line.setClosed();

    ASSERT_EQ(line.GetSize(), 2);
    const CPointXYZ p = line.GetPoint(1);  // callers copy the point
    EXPECT_EQ(p.x, 500037.8125);
    EXPECT_EQ(p.y, 3.0);
    EXPECT_EQ(p.z, 7.0);
    EXPECT_EQ(line.GetPoint(0).x, 1.5);

    line.Clear();
    EXPECT_EQ(line.GetSize(), 0);
    EXPECT_EQ(line.GetName(), CString("12"));
    EXPECT_TRUE(line.IsClosed());
}

TEST(Polyline, DeletedThroughTheBaseReleasesItsPoints)
{
    // Run under the leak checker: the destructor must be reached through the base.
    std::unique_ptr<CBaseElement> element = std::make_unique<CPolyline>();
    static_cast<CPolyline *>(element.get())->AddPoint(1.0, 2.0, 0.0);
    element->SetName("0");
    EXPECT_STREQ(element->GetName().GetString(), "0");
}
