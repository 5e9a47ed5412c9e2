// SPDX-License-Identifier: GPL-3.0-or-later
#include "Apparence.h"

#include <QApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

namespace {
const QColor Argent(192, 192, 192);
const QString StyleCommun = QStringLiteral("Fusion");

// Qt's French catalogue still names the file types under the class's Qt 5 name, so Qt's own file
// dialog would say «Folder»: these few words, in French, under the name Qt 6 asks for.
class TTypesDeFichiers : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* contexte, const char* source, const char* /*precision*/,
                      int /*nombre*/) const override
    {
        if (qstrcmp(contexte, "QAbstractFileIconProvider") != 0)
            return {};
        static const QHash<QByteArray, QString> francais{
            {"Drive", QStringLiteral("Lecteur")},      {"File", QStringLiteral("Fichier")},
            {"%1 File", QStringLiteral("Fichier %1")}, {"Folder", QStringLiteral("Dossier")},
            {"Shortcut", QStringLiteral("Raccourci")}, {"Alias", QStringLiteral("Alias")},
            {"Unknown", QStringLiteral("Inconnu")}};
        return francais.value(QByteArray(source));
    }
};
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
    application.installTranslator(new TTypesDeFichiers(&application));
}
