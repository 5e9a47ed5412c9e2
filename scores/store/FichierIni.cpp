// SPDX-License-Identifier: GPL-3.0-or-later
#include "FichierIni.h"

#include "CheminAffichable.h"
#include "EmplacementsIni.h"
#include "ErreurFichier.h"
#include "FichierDisque.h"
#include "TraceFichiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringDecoder>
#include <algorithm>
#include <iterator>
#include <optional>

namespace {
constexpr char debutSection = '[';
constexpr char finSection = ']';
constexpr char egal = '=';
constexpr char debutCommentaire = ';';
// A file is read up to this size: an ini file is a few lines, whatever the path names.
constexpr qint64 tailleMaxIni = qint64(1024) * 1024;
const QString natureIni = QStringLiteral("le fichier d'initialisation");

// The characters of Windows-1252 bytes 0x80 to 0x9F; the other bytes are their Latin-1
// characters, and the five unused ones stand for themselves.
constexpr char16_t caracteres1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};
constexpr uchar premierOctet1252 = 0x80;
constexpr uchar apresOctets1252 = 0xA0;

QString Depuis1252(const QByteArray& octets)
{
    QString texte(octets.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < octets.size(); ++i) {
        const auto octet = static_cast<uchar>(octets[i]);
        texte[i] = octet >= premierOctet1252 && octet < apresOctets1252
                       ? QChar(caracteres1252[octet - premierOctet1252])
                       : QChar(octet);
    }
    return texte;
}

// The Windows-1252 bytes of `texte`, or nothing when a character has none.
std::optional<QByteArray> Vers1252(const QString& texte)
{
    QByteArray octets;
    octets.reserve(texte.size());
    for (const QChar c : texte) {
        const char16_t code = c.unicode();
        const auto trouve = std::find(std::begin(caracteres1252), std::end(caracteres1252), code);
        if (trouve != std::end(caracteres1252))
            octets.append(char(premierOctet1252 + (trouve - std::begin(caracteres1252))));
        else if (code < 0x100 && (code < premierOctet1252 || code >= apresOctets1252))
            octets.append(char(code));
        else
            return std::nullopt;
    }
    return octets;
}

std::optional<QString> DepuisUtf8(const QByteArray& octets)
{
    // A value is never the start of a file: a byte order mark in it is one of its characters.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString texte = utf8(octets);
    if (utf8.hasError())
        return std::nullopt;
    return texte;
}

[[noreturn]] void EchouerEcriture(const QString& chemin, const QString& raison = {})
{
    if (raison.isEmpty())
        TracerEchec(traceScores, QStringLiteral("write"), chemin, errno);
    else
        TracerEchec(traceScores, QStringLiteral("write (%1)").arg(raison), chemin, 0);
    QString message = QStringLiteral("Impossible d'écrire le fichier d'initialisation « %1 »")
                          .arg(CheminAffichable(chemin));
    if (!raison.isEmpty())
        message += QStringLiteral(" : ") + raison;
    throw ErreurFichier(message + QLatin1Char('.'));
}

// The file's lines, each with its own end of line, so that unchanged lines are written back byte
// for byte.
struct TLignesIni
{
    QList<QByteArray> lignes;
    QByteArray finDeLigne = "\n";

    static TLignesIni Depuis(const QByteArray& contenu)
    {
        TLignesIni resultat;
        if (contenu.contains("\r\n"))
            resultat.finDeLigne = "\r\n";
        qsizetype debut = 0;
        while (debut < contenu.size()) {
            const qsizetype fin = contenu.indexOf('\n', debut);
            const qsizetype suivant = fin < 0 ? contenu.size() : fin + 1;
            resultat.lignes.append(contenu.mid(debut, suivant - debut));
            debut = suivant;
        }
        return resultat;
    }

    QByteArray Contenu() const { return lignes.join(); }
};

// A line without the byte order mark an editor may put first, and without surrounding blanks.
QByteArray ContenuDe(const QByteArray& ligne)
{
    static const QByteArray marqueOrdre = "\xEF\xBB\xBF";
    return (ligne.startsWith(marqueOrdre) ? ligne.mid(marqueOrdre.size()) : ligne).trimmed();
}

std::optional<QByteArray> NomDeSection(const QByteArray& ligne)
{
    const QByteArray texte = ContenuDe(ligne);
    if (!texte.startsWith(debutSection))
        return std::nullopt;
    const qsizetype fin = texte.indexOf(finSection);
    return texte.mid(1, fin < 0 ? -1 : fin - 1).trimmed();
}

std::optional<QByteArray> NomDeCle(const QByteArray& ligne)
{
    const QByteArray texte = ContenuDe(ligne);
    const qsizetype position = texte.indexOf(egal);
    if (texte.startsWith(debutCommentaire) || position <= 0)
        return std::nullopt;
    return texte.left(position).trimmed();
}

QByteArray ValeurDe(const QByteArray& ligne)
{
    const QByteArray texte = ContenuDe(ligne);
    return texte.mid(texte.indexOf(egal) + 1).trimmed();
}

// Section and key names are ASCII, compared without regard to case.
bool MemeNom(const QByteArray& a, const QString& b)
{
    return a.compare(b.toUtf8(), Qt::CaseInsensitive) == 0;
}

// Where a section's lines lie: its header, and the first line of the next section (or the end).
struct TPlageSection
{
    qsizetype entete = -1;
    qsizetype fin = -1;
};

TPlageSection TrouverSection(const QList<QByteArray>& lignes, const QString& section)
{
    TPlageSection plage;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const auto nom = NomDeSection(lignes[i]);
        if (!nom)
            continue;
        if (plage.entete >= 0) {
            plage.fin = i;
            return plage;
        }
        if (MemeNom(*nom, section))
            plage.entete = i;
    }
    plage.fin = lignes.size();
    return plage;
}

qsizetype TrouverCle(const QList<QByteArray>& lignes, const TPlageSection& plage,
                     const QString& cle)
{
    for (qsizetype i = plage.entete + 1; i < plage.fin; ++i) {
        const auto nom = NomDeCle(lignes[i]);
        if (nom && MemeNom(*nom, cle))
            return i;
    }
    return -1;
}

bool EstBlanche(const QByteArray& ligne)
{
    return ligne.trimmed().isEmpty();
}

void TerminerDerniereLigne(TLignesIni& ini)
{
    if (!ini.lignes.isEmpty() && !ini.lignes.last().endsWith('\n'))
        ini.lignes.last().append(ini.finDeLigne);
}

void PoserCle(TLignesIni& ini, const QString& section, const QString& cle,
              const QByteArray& valeurBrute)
{
    const TPlageSection plage = TrouverSection(ini.lignes, section);
    if (plage.entete < 0) {
        TerminerDerniereLigne(ini);
        if (!ini.lignes.isEmpty() && !EstBlanche(ini.lignes.last()))
            ini.lignes.append(ini.finDeLigne);
        ini.lignes.append('[' + section.toUtf8() + ']' + ini.finDeLigne);
        ini.lignes.append(cle.toUtf8() + '=' + valeurBrute + ini.finDeLigne);
        return;
    }
    const qsizetype trouvee = TrouverCle(ini.lignes, plage, cle);
    if (trouvee >= 0) {
        QByteArray& ligne = ini.lignes[trouvee];
        const QByteArray fin = ligne.endsWith("\r\n") ? "\r\n" : ligne.endsWith('\n') ? "\n" : "";
        ligne = ligne.left(ligne.indexOf('=') + 1) + valeurBrute + fin;
        return;
    }
    // A new key goes after the section's last non-blank line.
    qsizetype apres = plage.fin;
    while (apres > plage.entete + 1 && EstBlanche(ini.lignes[apres - 1]))
        --apres;
    if (apres == ini.lignes.size())
        TerminerDerniereLigne(ini);
    ini.lignes.insert(apres, cle.toUtf8() + '=' + valeurBrute + ini.finDeLigne);
}

// The file's content, empty when it does not exist; nothing when it exists but cannot be read
// or is not a regular file (a FIFO never makes us wait, a device is never read).
std::optional<QByteArray> LireContenu(const QString& chemin)
{
    if (!QFileInfo::exists(chemin))
        return QByteArray();
    const TDescripteur fichier = OuvrirFichierOrdinaire(chemin, TLiens::Suivis, false);
    if (!fichier.EstOuvert())
        return std::nullopt;
    try {
        return LireA(fichier.Fd(), 0, tailleMaxIni, chemin);
    } catch (const ErreurFichier&) {
        return std::nullopt;
    }
}

std::optional<QByteArray> ValeurDans(const TLignesIni& ini, const QString& section,
                                     const QString& cle)
{
    const TPlageSection plage = TrouverSection(ini.lignes, section);
    if (plage.entete < 0)
        return std::nullopt;
    const qsizetype ligne = TrouverCle(ini.lignes, plage, cle);
    if (ligne < 0)
        return std::nullopt;
    return ValeurDe(ini.lignes[ligne]);
}

std::optional<QByteArray> ValeurDuFichier(const QString& chemin, const QString& section,
                                          const QString& cle)
{
    const auto contenu = LireContenu(chemin);
    if (!contenu)
        return std::nullopt;
    return ValeurDans(TLignesIni::Depuis(*contenu), section, cle);
}

bool MemeFichier(const QString& a, const QString& b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// The file a write goes to: a link is followed, so that it keeps pointing at the new content.
QString CheminReel(const QString& chemin)
{
    const QString reel = QFileInfo(chemin).canonicalFilePath();
    return reel.isEmpty() ? chemin : reel;
}
} // namespace

TFichierIni::TFichierIni(const QString& chemin)
    : m_chemin(chemin),
      m_cheminDefauts(MemeFichier(chemin, CheminFichierIni()) ? CheminFichierIniSysteme()
                                                              : QString())
{
}

TFichierIni::TFichierIni(const QString& chemin, const QString& cheminDefauts)
    : m_chemin(chemin), m_cheminDefauts(cheminDefauts)
{
}

std::optional<QByteArray> ValeurIniDans(const QByteArray& contenu, const QString& section,
                                        const QString& cle)
{
    return ValeurDans(TLignesIni::Depuis(contenu), section, cle);
}

QByteArray PoserValeurIni(const QByteArray& contenu, const QString& section, const QString& cle,
                          const QByteArray& valeur)
{
    TLignesIni ini = TLignesIni::Depuis(contenu);
    PoserCle(ini, section, cle, valeur);
    return ini.Contenu();
}

bool SectionIniPresente(const QByteArray& contenu, const QString& section)
{
    return TrouverSection(TLignesIni::Depuis(contenu).lignes, section).entete >= 0;
}

TEtatFichierIni EtatFichierIni(const QString& chemin)
{
    if (!QFileInfo::exists(chemin))
        return TEtatFichierIni::Absent;
    if (!QFileInfo(chemin).isFile())
        return TEtatFichierIni::PasUnFichier;
    return LireContenu(chemin) ? TEtatFichierIni::Lisible : TEtatFichierIni::Illisible;
}

QString TFichierIni::Decoder(const QByteArray& octets)
{
    if (auto texte = DepuisUtf8(octets))
        return *texte;
    return Depuis1252(octets);
}

std::optional<QByteArray> TFichierIni::LireOctets(const QString& section, const QString& cle) const
{
    const auto valeur = Chercher(section, cle);
    if (!valeur)
        return std::nullopt;
    return valeur->octets;
}

std::optional<TValeurIni> TFichierIni::Chercher(const QString& section, const QString& cle) const
{
    std::optional<TValeurIni> valeur;
    if (const auto propre = ValeurDuFichier(m_chemin, section, cle))
        valeur = TValeurIni{*propre, false};
    // A key left empty counts as not set: the shared value applies.
    if ((valeur && !valeur->octets.isEmpty()) || m_cheminDefauts.isEmpty())
        return valeur;
    if (const auto defaut = ValeurDuFichier(m_cheminDefauts, section, cle))
        return TValeurIni{*defaut, true};
    return valeur;
}

QString TFichierIni::LireTexte(const QString& section, const QString& cle,
                               const QString& defaut) const
{
    const auto valeur = LireOctets(section, cle);
    return valeur ? Decoder(*valeur) : defaut;
}

void TFichierIni::EcrireTexte(const QString& section, const QString& cle, const QString& valeur)
{
    const auto contenu = LireContenu(m_chemin);
    // A file the family's Windows programs wrote in their code page stays in it, as long as the
    // value reads back the same.
    const bool en1252 = contenu && !DepuisUtf8(*contenu);
    const auto octets1252 = en1252 ? Vers1252(valeur) : std::nullopt;
    const bool relu1252 = octets1252 && Decoder(*octets1252) == valeur;
    EcrireOctets(section, cle, relu1252 ? *octets1252 : valeur.toUtf8());
}

void TFichierIni::EcrireOctets(const QString& section, const QString& cle, const QByteArray& valeur)
{
    // A line break would let the value write lines of its own.
    if (valeur.contains('\n') || valeur.contains('\r'))
        EchouerEcriture(m_chemin,
                        QStringLiteral("la valeur de « %1 » contient un saut de ligne").arg(cle));
    const auto contenu = LireContenu(m_chemin);
    if (!contenu)
        EchouerEcriture(m_chemin, QStringLiteral("le fichier ne peut pas être lu"));
    TLignesIni ini = TLignesIni::Depuis(*contenu);
    // Nothing to change: the file is not even opened for writing.
    if (ValeurDans(ini, section, cle) == valeur)
        return;
    PoserCle(ini, section, cle, valeur);

    const QString chemin = CheminReel(m_chemin);
    if (!QDir().mkpath(QFileInfo(chemin).absolutePath()))
        EchouerEcriture(m_chemin, QStringLiteral("son dossier ne peut pas être créé"));
    TDescripteur ancien = OuvrirFichierOrdinaire(chemin, TLiens::Suivis);
    if (!ancien.EstOuvert())
        ancien = OuvrirFichierOrdinaire(chemin, TLiens::Suivis, false);
    TRemplacement resultat;
    try {
        resultat = RemplacerFichier(chemin, ini.Contenu(), ancien, natureIni);
    } catch (const ErreurFichier&) {
        EchouerEcriture(m_chemin);
    }
    if (resultat == TRemplacement::Refuse)
        EchouerEcriture(m_chemin);
    SupprimerTemporairesAbandonnes(chemin);
}
