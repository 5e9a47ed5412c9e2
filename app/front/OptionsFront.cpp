// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionsFront.h"

#include "VersionCartilo.h"

#include <QLatin1String>
#include <array>
#include <scores/store/VerificationInstallation.h>

namespace {
// Recognises the options answered without a window and builds the texts for help and version. The
// table maps each spelling to an option, and that option then selects the text. The version text
// takes the program's name as a parameter, so another program can use it.
const QString NomProgramme = QStringLiteral("cartilo");

struct TNomOption
{
    // A view that does not own its characters: the text behind it must last as long as the table,
    // as a string literal does.
    QLatin1String nom;
    TOptionFront option = TOptionFront::Aucune;
};

// --aide as in cartilo-bilan, --help and -h as in most programs.
const std::array<TNomOption, 5> NomsOptions{{
    {QLatin1String("--aide"), TOptionFront::Aide},
    {QLatin1String("--help"), TOptionFront::Aide},
    {QLatin1String("-h"), TOptionFront::Aide},
    {QLatin1String("--version"), TOptionFront::Version},
    {QLatin1String(OptionVerifier), TOptionFront::Verifier},
}};
} // namespace

// The order of the arguments decides, not that of the table: "--version -h" gives Version. The
// match is exact and case-sensitive, so "--Aide" gives Aucune.
TOptionFront AnalyserOptionsFront(const QStringList& arguments)
{
    for (const QString& argument : arguments)
        for (const TNomOption& nom : NomsOptions)
            if (argument == nom.nom)
                return nom.option;
    return TOptionFront::Aucune;
}

QString TexteAideCartilo()
{
    // %1 receives the check's own help lines, kept beside the check itself.
    return QStringLiteral(
               "Usage : cartilo [/N | /-N] [CODE | CODE.SCO]\n"
               "        cartilo --aide | --version | --verifier\n"
               "\n"
               "Exercice de repérage dans le plan pour les élèves de 9 à 12 ans : l'élève place "
               "sur la\n"
               "carte le point dont on lui donne les coordonnées, ou lit les coordonnées d'un "
               "point\n"
               "marqué. Cinq questions, un score de 0 à 100 inscrit dans sa fiche.\n"
               "\n"
               "  /N          le niveau N (1 à 4) en mode « Marquer sur la carte »\n"
               "  /-N         le niveau N (1 à 4) en mode « Lire depuis la carte » (« Torpilix »)\n"
               "  CODE        l'élève, par son code (8 lettres ou chiffres au plus)\n"
               "  CODE.SCO    l'élève, par le nom de sa fiche de scores\n"
               "  --aide, --help\n"
               "              affiche cette aide\n"
               "  --version   affiche la version\n"
               "%1"
               "\n"
               "Sans niveau, l'élève choisit le niveau et le mode à l'écran ; sans code, Cartilo "
               "le lui\n"
               "demande. Un argument qui finit par .CFG est ignoré.\n")
        .arg(QString::fromUtf8(AideVerifier));
}

QString TexteVersion(const QString& programme)
{
    // CARTILO_VERSION has to be a string literal, since it is joined to its neighbours at compile
    // time.
    return programme + QStringLiteral(" " CARTILO_VERSION "\n");
}

QString ReponseOptionFront(TOptionFront option)
{
    // With no default case, a compiler can warn when a new option is not handled here.
    switch (option) {
    case TOptionFront::Aide:
        return TexteAideCartilo();
    case TOptionFront::Version:
        return TexteVersion(NomProgramme);
    // These two have no text here and give an empty string.
    case TOptionFront::Verifier:
    case TOptionFront::Aucune:
        break;
    }
    return {};
}
