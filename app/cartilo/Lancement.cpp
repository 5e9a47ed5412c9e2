// SPDX-License-Identifier: GPL-3.0-or-later
#include "Lancement.h"

#include <QCoreApplication>
#include <QStringList>
#include <commun/Apparence.h>
#include <commun/RapportErreur.h>
#include <exercise/rules/NombresLocaux.h>
#include <exercise/window/Unit1.h>
#include <memory>

// Sets the application's names, look and number locale, then builds the main window and runs the
// event loop.
int LancerCartilo(TApplicationQuorvel& application)
{
    application.setApplicationName(QStringLiteral("Cartilo"));
    application.setDesktopFileName(QStringLiteral("org.quorvel.Cartilo"));
    PreparerApparence(application);
    ChoisirLocaleDesNombres();

    std::unique_ptr<TForm1> Form1;
    const bool cree = application.executerEnSurete([&Form1] {
        // mid(1) drops the program's name.
        Form1 = std::make_unique<TForm1>(QCoreApplication::arguments().mid(1),
                                         QCoreApplication::applicationFilePath());
    });
    // The exception has already been reported, and there is no window to show.
    if (!cree)
        return 1;
    Form1->show();
    return application.exec();
}
