// SPDX-License-Identifier: GPL-3.0-or-later
#include "Enregistrements.h"

#include "CodePage.h"

#include <QtEndian>

namespace {
// Field offsets inside the records, as every program of the family lays them out.
constexpr int positionNom = 0;
// A text takes a length byte plus its capacity: Nom fills bytes 0 to 20.
constexpr int positionPrenom = 21;
// 21 + 21 = 42, and the 11 bytes of Classe end the record at 53.
constexpr int positionClasse = 42;
constexpr int positionTheme = 0;
constexpr int positionProgramme = 9;
constexpr int positionNbEssais = 18;
// Two texts of 9 bytes, then two 16-bit counts at 18 and 20, make 22 bytes.
constexpr int positionResultat = 20;
} // namespace

QByteArray TFicheEleve::VersOctets() const
{
    // The texts overwrite all 53 bytes, since EcrireOctets also copies the bytes after each text.
    QByteArray octets(taille, '\0');
    Nom.EcrireOctets(octets.data() + positionNom);
    Prenom.EcrireOctets(octets.data() + positionPrenom);
    Classe.EcrireOctets(octets.data() + positionClasse);
    return octets;
}

TFicheEleve TFicheEleve::DepuisOctets(const QByteArray& octets)
{
    // Release builds normally drop this check, so the caller must guarantee the size.
    Q_ASSERT(octets.size() >= taille);
    TFicheEleve fiche;
    fiche.Nom.LireOctets(octets.constData() + positionNom);
    fiche.Prenom.LireOctets(octets.constData() + positionPrenom);
    fiche.Classe.LireOctets(octets.constData() + positionClasse);
    return fiche;
}

bool TFicheEleve::EstLisible(const char* octets)
{
    // Must run on the stored bytes: LireOctets caps the length, so a 25 in Nom would already read
    // as 20 after decoding.
    return decltype(Nom)::EstLisible(octets + positionNom) &&
           decltype(Prenom)::EstLisible(octets + positionPrenom) &&
           decltype(Classe)::EstLisible(octets + positionClasse);
}

TLigneScore TLigneScore::Pour(const QString& theme, const QString& programme)
{
    TLigneScore ligne;
    // Plain-letter themes that differ only after the eighth character give the same pair:
    // "addition1" and "addition2" both become "addition".
    ligne.Theme = AnsiVersOem(theme.left(decltype(Theme)::capacite));
    ligne.Programme = AnsiVersOem(programme.left(decltype(Programme)::capacite));
    return ligne;
}

bool TLigneScore::MemePaire(const TLigneScore& autre) const
{
    return Theme == autre.Theme && Programme == autre.Programme;
}

bool TLigneScore::MemePaire(const char* octets) const
{
    // MemeTexteQue caps the stored length as LireOctets does, so the answer matches that of a
    // decoded line.
    return Theme.MemeTexteQue(octets + positionTheme) &&
           Programme.MemeTexteQue(octets + positionProgramme);
}

QByteArray TLigneScore::VersOctets() const
{
    QByteArray octets(taille, '\0');
    Theme.EcrireOctets(octets.data() + positionTheme);
    Programme.EcrireOctets(octets.data() + positionProgramme);
    // The low byte comes first whatever the machine: 300 is stored as 0x2C, 0x01.
    qToLittleEndian(NbEssais, octets.data() + positionNbEssais);
    qToLittleEndian(Resultat, octets.data() + positionResultat);
    return octets;
}

TLigneScore TLigneScore::DepuisOctets(const QByteArray& octets)
{
    Q_ASSERT(octets.size() >= taille);
    return DepuisOctets(octets.constData());
}

TLigneScore TLigneScore::DepuisOctets(const char* octets)
{
    TLigneScore ligne;
    // The bytes after the text are kept, so a readable line goes back through VersOctets
    // unchanged.
    ligne.Theme.LireOctets(octets + positionTheme);
    ligne.Programme.LireOctets(octets + positionProgramme);
    ligne.NbEssais = qFromLittleEndian<quint16>(octets + positionNbEssais);
    ligne.Resultat = qFromLittleEndian<quint16>(octets + positionResultat);
    return ligne;
}

bool TLigneScore::EstLisible(const char* octets)
{
    return decltype(Theme)::EstLisible(octets + positionTheme) &&
           decltype(Programme)::EstLisible(octets + positionProgramme);
}
