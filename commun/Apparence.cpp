// SPDX-License-Identifier: GPL-3.0-or-later
#include "Apparence.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

namespace {
const QColor Argent(192, 192, 192);
const QString StyleCommun = QStringLiteral("Fusion");
} // namespace

void PreparerApparence(QApplication& application)
{
    if (QStyle* style = QStyleFactory::create(StyleCommun))
        application.setStyle(style);
    QPalette palette = application.style()->standardPalette();
    palette.setColor(QPalette::Window, Argent);
    palette.setColor(QPalette::Button, Argent);
    application.setPalette(palette);

    auto* traduction = new QTranslator(&application);
    if (traduction->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(traduction);
}
