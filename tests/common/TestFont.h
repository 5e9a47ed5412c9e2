// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QtTest>

// Tests that measure text use one font file, so that text lands on the same pixels everywhere.
inline QFont fixedTestFont(int pointSize = 8)
{
    static const int id = QFontDatabase::addApplicationFont(QStringLiteral(CARTILO_TEST_FONT));
    if (id < 0)
        qFatal("Test font %s is missing (install fonts-dejavu-core)", CARTILO_TEST_FONT);
    const QString family = QFontDatabase::applicationFontFamilies(id).value(0);
    QFont font(family, pointSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

inline void useFixedTestFont()
{
    QApplication::setFont(fixedTestFont());
}
