/*
 * Checks that the compatibility values -1 to 6 have pictures that differ from one another, and
 * that -1 and an unknown value share a description.
 */
#include "ui/grid/CompatIcons.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

TEST(CompatIcons, EightDistinctPicturesAndTheirTexts) {
    std::vector<QImage> images;
    for (int v = -1; v <= 6; ++v) {
        QImage img = CompatIcon(v).pixmap(16, 16).toImage();
        ASSERT_FALSE(img.isNull()) << v;
        // Comparing with all earlier pictures covers all 28 pairs.
        for (const auto& earlier : images)
            EXPECT_NE(img, earlier) << "value " << v << " looks like an earlier one";
        images.push_back(img);
    }
    EXPECT_EQ(CompatDescription(-1), "N/A");
    EXPECT_EQ(CompatDescription(3), "W3C HTML 4.01 Specification");
    EXPECT_EQ(CompatDescription(99), "N/A");
}
