// Every caption of the window can be drawn: the font each widget resolves, with its
// fallbacks, has a glyph of each character. Without such a font (no Chinese glyphs
// installed) the captions come out as empty boxes.
#include "window/mainwidget.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QVector>

namespace {

struct Caption {
    const QWidget *widget;
    QString text;
};

QVector<Caption> CaptionsOf(const QWidget &window)
{
    QVector<Caption> captions;
    for (const QWidget *w : window.findChildren<QWidget *>()) {
        if (const auto *label = qobject_cast<const QLabel *>(w))
            captions.push_back({w, label->text()});
        else if (const auto *button = qobject_cast<const QAbstractButton *>(w))
            captions.push_back({w, button->text()});
        else if (const auto *group = qobject_cast<const QGroupBox *>(w))
            captions.push_back({w, group->title()});
    }
    return captions;
}

bool IsHan(uint c)
{
    return c >= 0x4E00 && c <= 0x9FFF;
}

}  // namespace

TEST(MainWidgetGlyphs, EveryCaptionCharacterHasAGlyph)
{
    MainWidget window;
    bool sawHan = false;
    for (const Caption &c : CaptionsOf(window)) {
        const QFontMetrics metrics(c.widget->font());
        for (uint ch : c.text.toUcs4()) {
            if (QChar::isSpace(ch))
                continue;
            sawHan = sawHan || IsHan(ch);
            EXPECT_TRUE(metrics.inFontUcs4(ch))
                << c.widget->objectName().toStdString() << " \"" << c.text.toStdString()
                << "\": no glyph for U+" << std::hex << ch << " in "
                << c.widget->font().family().toStdString() << " or its fallbacks";
        }
    }
    // The form's captions are Chinese; a form without them would check nothing here.
    EXPECT_TRUE(sawHan);
}
