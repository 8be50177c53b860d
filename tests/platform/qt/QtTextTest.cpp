#include "platform/qt/QtText.h"

#include <QString>
#include <gtest/gtest.h>

TEST(QtText, CodePageEdge) {
    std::string bytes = "\x80 \xE9\x81";
    EXPECT_EQ(ToQString(bytes), QString::fromUtf8("\u20AC \u00E9\u0081"));
    std::string back;
    ASSERT_TRUE(FromQString(ToQString(bytes), back));
    EXPECT_EQ(back, bytes);
    back = "unchanged";
    EXPECT_FALSE(FromQString(QString::fromUtf8("\u4E00"), back));
    EXPECT_EQ(back, "unchanged");
}

// A path is the file system's bytes, not code-page text: "Donn\xC3\xA9es" is
// one accented letter, where the code page would read two.
TEST(QtText, PathsAreNotCodePageText) {
    const std::string path = "/srv/Donn\xC3\xA9"
                             "es/html.ref";
    EXPECT_EQ(PathToQString(path), QString::fromUtf8("/srv/Donn\u00E9es/html.ref"));
    EXPECT_EQ(PathFromQString(PathToQString(path)), path);
    EXPECT_NE(ToQString(path), PathToQString(path));
}
