// SPDX-License-Identifier: GPL-3.0-or-later
#include "Apparence.h"
#include "PolicesEnAvance.h"
#include "PremiereImage.h"
#include "RapportErreur.h"
#include "Unit1.h"

#include <QCoreApplication>
#include <QStringList>
#include <memory>

int main(int argc, char* argv[])
{
    auto polices = std::make_unique<TPolicesEnAvance>();
    TApplicationQuorvel application(argc, argv);
    application.setApplicationName(QStringLiteral("Cartilo"));
    application.setDesktopFileName(QStringLiteral("org.quorvel.Cartilo"));
    PreparerApparence(application);
    // Before the window lays out its first text.
    polices.reset();

    std::unique_ptr<TForm1> Form1;
    const bool cree = application.executerEnSurete([&Form1] {
        Form1 = std::make_unique<TForm1>(QCoreApplication::arguments().mid(1),
                                         QCoreApplication::applicationFilePath());
    });
    if (!cree)
        return 1;
    QuitterApresPremiereImageSiDemande(*Form1);
    Form1->show();
    return application.exec();
}
