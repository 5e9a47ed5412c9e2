// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a class list, whatever its bytes: it never throws; every pupil read has a surname, a
// first name and a class, and starts on a line of the list; the import's plan of it into an empty
// folder gives every new pupil a code of 1 to 8 ASCII letters or digits that no other pupil of the
// plan has, whatever the case; the preview has one line per pupil and per unreadable line, each
// with the same number of fields.
#include "Propriete.h"

#include <QSet>
#include <algorithm>
#include <bilan/model/ImportClasse.h>
#include <bilan/model/ListeClasse.h>

namespace {
bool estCode(const QString& code)
{
    return !code.isEmpty() && code.size() <= longueurMaxCodeEleve &&
           std::all_of(code.begin(), code.end(), [](QChar c) {
               return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                      (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
           });
}

int champs(const QString& ligne)
{
    int nombre = 1;
    bool entreGuillemets = false;
    for (const QChar c : ligne) {
        if (c == QLatin1Char('"'))
            entreGuillemets = !entreGuillemets;
        else if (c == QLatin1Char(';') && !entreGuillemets)
            ++nombre;
    }
    EXIGER(!entreGuillemets);
    return nombre;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QByteArray octets(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
    const TListeClasse lue = LireListeClasse(octets);
    const qsizetype lignes = octets.count('\n') + octets.count('\r') + 1;
    for (const TEleveListe& eleve : lue.eleves) {
        EXIGER(!eleve.nom.isEmpty() && !eleve.prenom.isEmpty() && !eleve.classe.isEmpty());
        EXIGER(eleve.ligne >= 1 && eleve.ligne <= lignes);
    }
    for (const TLigneIllisible& illisible : lue.illisibles)
        EXIGER(illisible.ligne >= 1 && !illisible.raison.isEmpty());

    const TPlanImport plan(lue, TContenuDossier{});
    QSet<QString> codes;
    for (const TLigneImport& ligne : plan.lignes()) {
        if (ligne.action != TActionImport::Nouveau)
            continue;
        EXIGER(estCode(ligne.code));
        EXIGER(!codes.contains(ligne.code));
        codes.insert(ligne.code);
        EXIGER(ligne.nomFiche.size() <= 20 && ligne.prenomFiche.size() <= 20 &&
               ligne.classeFiche.size() <= 10);
    }
    const QStringList apercu = LignesApercu(plan);
    EXIGER(apercu.size() == 1 + lue.eleves.size() + lue.illisibles.size());
    for (const QString& ligne : apercu) {
        EXIGER(!ligne.contains(QLatin1Char('\n')));
        EXIGER(champs(ligne) == champs(apercu.first()));
    }
    return 0;
}
