// SPDX-License-Identifier: GPL-3.0-or-later
#include "Lancement.h"

#include <QByteArray>
#include <QTextStream>
#include <app/front/OptionsFront.h>
#include <commun/RapportErreur.h>
#include <cstdio>
#include <scores/store/VerificationInstallation.h>

namespace {
QStringList ArgumentsDe(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// --aide and --version need no display, so they are answered before the application opens one.
int RepondreSansFenetre(TOptionFront option)
{
    const QByteArray texte = ReponseOptionFront(option).toLocal8Bit();
    const bool ecrit =
        std::fwrite(texte.constData(), 1, size_t(texte.size()), stdout) == size_t(texte.size());
    return ecrit && std::fflush(stdout) == 0 ? 0 : 1;
}

// The installation check for an administrator: a report on standard output, no window.
int VerifierSansFenetre()
{
    QTextStream sortie(stdout);
    const int statut = VerifierInstallation(sortie);
    sortie.flush();
    return sortie.status() == QTextStream::Ok && std::fflush(stdout) == 0 ? statut : 1;
}
} // namespace

int main(int argc, char* argv[])
{
    const TOptionFront option = AnalyserOptionsFront(ArgumentsDe(argc, argv));
    if (option == TOptionFront::Verifier)
        return VerifierSansFenetre();
    if (option != TOptionFront::Aucune)
        return RepondreSansFenetre(option);
    TApplicationQuorvel application(argc, argv);
    return LancerCartilo(application);
}
