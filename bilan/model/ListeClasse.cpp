// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListeClasse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <array>
#include <optional>
#include <scores/store/CheminAffichable.h>
#include <scores/store/ErreurFichier.h>

namespace {
// Windows-1252 where it differs from ISO-8859-1: 0x80 to 0x9F (0 where it has no character).
constexpr std::array<char16_t, 32> windows1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
// Both bounds are inclusive and span 32 values, the size of the table, so a byte tested against
// them gives an index from 0 to 31. For example 0x92 - 0x80 = 18, where the entry is 0x2019.
constexpr uchar debutWindows1252 = 0x80;
constexpr uchar finWindows1252 = 0x9F;

// ISO-8859-15 where it differs from ISO-8859-1.
struct TDifference
{
    uchar octet;
    char16_t caractere;
};
// Used twice: the guess looks for these bytes in the list, and the decoding replaces them. An
// entry added here changes both.
constexpr std::array<TDifference, 8> iso885915 = {{{0xA4, 0x20AC},
                                                   {0xA6, 0x0160},
                                                   {0xA8, 0x0161},
                                                   {0xB4, 0x017D},
                                                   {0xB8, 0x017E},
                                                   {0xBC, 0x0152},
                                                   {0xBD, 0x0153},
                                                   {0xBE, 0x0178}}};

// Utf8 is decoded by Qt. The three others map one byte to one character in `decoderOctetParOctet`,
// and Latin1 needs no table there because each byte is its own code point.
enum class TCodage
{
    Utf8,
    Latin1,
    Latin9,
    Windows1252,
};

// True for plain ASCII and for an empty list too. The Stateless flag makes a sequence cut off at
// the end of the bytes an error instead of a state kept for a next call.
bool estUtf8(const QByteArray& octets)
{
    QStringDecoder decodeur(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // `decode` only returns an object to be converted; the conversion to QString runs the decoder.
    // Without this variable `hasError` would have nothing to report.
    const QString texte = decodeur.decode(octets);
    Q_UNUSED(texte);
    return !decodeur.hasError();
}

// Bytes 0x80..0x9F are control characters in the ISO-8859 pages and letters or signs in
// Windows-1252; ISO-8859-15 replaces signs (¤ ¦ ¨ ´ ¸ ¼ ½ ¾) that no name holds by € Š š Ž ž Œ œ Ÿ.
TCodage devinerCodage(const QByteArray& octets)
{
    // Tried first because accented text in a one-byte page hardly ever forms valid UTF-8: «é» is
    // 0xE9 there, and a plain letter after it breaks the sequence.
    if (estUtf8(octets))
        return TCodage::Utf8;
    bool latin9 = false;
    for (const char c : octets) {
        const auto octet = uchar(c);
        // One such byte settles the matter, even after bytes that pointed to ISO-8859-15: 0xBD
        // followed by 0x92 gives Windows1252.
        if (octet >= debutWindows1252 && octet <= finWindows1252)
            return TCodage::Windows1252;
        // Only noted, not returned, since a later byte may still show that the page is
        // Windows-1252.
        latin9 = latin9 || std::any_of(iso885915.begin(), iso885915.end(),
                                       [octet](const TDifference& d) { return d.octet == octet; });
    }
    return latin9 ? TCodage::Latin9 : TCodage::Latin1;
}

// One byte gives exactly one character, so the text has the size of the input and the loop fills
// every place left uninitialized.
QString decoderOctetParOctet(const QByteArray& octets, TCodage codage)
{
    QString texte(octets.size(), Qt::Uninitialized);
    QChar* sortie = texte.data();
    for (const char c : octets) {
        const auto octet = uchar(c);
        // The ISO-8859-1 reading, which stays for Latin1 and for the bytes the other two pages
        // don't change.
        char16_t caractere = octet;
        if (codage == TCodage::Windows1252 && octet >= debutWindows1252 && octet <= finWindows1252)
            caractere = windows1252[octet - debutWindows1252];
        else if (codage == TCodage::Latin9)
            for (const TDifference& d : iso885915)
                if (d.octet == octet)
                    caractere = d.caractere;
        // A byte with no character in the page stands for itself, as ISO-8859-1 reads it.
        *sortie++ = QChar(caractere != 0 ? caractere : char16_t(octet));
    }
    return texte;
}

QString decoder(const QByteArray& octets, TCodage codage)
{
    // Where a declaration says UTF-8 but the bytes are not, Qt puts replacement characters for the
    // bad sequences and the reading goes on.
    if (codage == TCodage::Utf8)
        return QString::fromUtf8(octets);
    return decoderOctetParOctet(octets, codage);
}

const QByteArray marqueUtf8 = QByteArrayLiteral("\xEF\xBB\xBF");

// A header cell or a tag compared without case, accents, stray spaces or the kind of apostrophe.
QString cle(const QString& texte)
{
    // Form D splits an accented letter into the letter and its mark, so that dropping the marks
    // leaves the bare letter: «Prénom_Élève» becomes «prenom eleve».
    const QString decompose = texte.normalized(QString::NormalizationForm_D);
    QString sortie;
    sortie.reserve(decompose.size());
    for (const QChar c : decompose) {
        // U+FEFF, the byte order mark, is a format character and not a combining mark, so it needs
        // its own test. Left at the start of a first cell, it would keep that header from being
        // recognised.
        if (c.category() == QChar::Mark_NonSpacing || c == QChar(0xFEFF))
            continue;
        if (c == QChar(0x2019) || c == QChar(0x2018) || c == QLatin1Char('`'))
            sortie += QLatin1Char('\'');
        else if (c.isSpace() || c == QLatin1Char('_'))
            sortie += QLatin1Char(' ');
        else
            sortie += c.toLower();
    }
    return sortie.simplified();
}

// A field as kept: control characters (line breaks inside quotes) become spaces.
QString nettoyer(const QString& champ)
{
    QString sortie = champ;
    for (QChar& c : sortie)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    // Also trims the ends and joins runs of spaces, so a name broken by \r\n inside its quotes
    // keeps a single space.
    return sortie.simplified();
}

// ---- CSV -------------------------------------------------------------------------------------

struct TEnregistrement
{
    // The fields as cut, not yet cleaned: `cle` is applied to the header's, `nettoyer` to those of
    // the pupils.
    QStringList champs;
    int ligne = 1;
};

// Counts each candidate in the first line only. The comparison is strict, so a tie goes to the
// earlier candidate, and a line with none of them gives the semicolon. «Nom;Prénom;Classe» has two
// semicolons and no tab or comma.
QChar devinerSeparateur(const QString& texte)
{
    const qsizetype finPremiereLigne = texte.indexOf(QLatin1Char('\n'));
    const QStringView premiere =
        QStringView(texte).left(finPremiereLigne < 0 ? texte.size() : finPremiereLigne);
    const std::array<QChar, 3> candidats = {QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char(',')};
    QChar meilleur = candidats[0];
    qsizetype plus = 0;
    for (const QChar candidat : candidats) {
        const qsizetype nombre = premiere.count(candidat);
        if (nombre > plus) {
            plus = nombre;
            meilleur = candidat;
        }
    }
    return meilleur;
}

// The records of a CSV text: the separator and line breaks outside double quotes end a field,
// "" inside quotes is one quote. Each record knows the line it starts on.
QList<TEnregistrement> decouper(const QString& texte, QChar separateur)
{
    QList<TEnregistrement> enregistrements;
    TEnregistrement courant;
    QString champ;
    bool entreGuillemets = false;
    int ligne = 1;
    // Closes the last field along with the record, as no separator follows it, then starts an
    // empty record that already knows its first line.
    auto finirEnregistrement = [&](int ligneSuivante) {
        courant.champs << champ;
        champ.clear();
        enregistrements << courant;
        courant = TEnregistrement{};
        courant.ligne = ligneSuivante;
    };
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        if (entreGuillemets) {
            if (c == QLatin1Char('"')) {
                // Both quotes are consumed here; otherwise the second would be taken for the
                // closing one. The cell "a""b" gives a"b.
                if (i + 1 < texte.size() && texte[i + 1] == QLatin1Char('"')) {
                    champ += c;
                    ++i;
                } else {
                    entreGuillemets = false;
                }
            } else {
                // Line breaks inside quotes don't end the record but still count, so that the
                // records after a cell of several lines report their true line.
                if (c == QLatin1Char('\n'))
                    ++ligne;
                champ += c;
            }
        } else if (c == QLatin1Char('"')) {
            // Quotes may open anywhere in a field, not just at its start: ab"c;d" is the single
            // field abc;d when the separator is the semicolon.
            entreGuillemets = true;
        } else if (c == separateur) {
            courant.champs << champ;
            champ.clear();
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // \r\n is one line end, and a lone \r is one too. Without this skip, \r\n would give
            // an extra empty record and count two lines.
            if (c == QLatin1Char('\r') && i + 1 < texte.size() && texte[i + 1] == QLatin1Char('\n'))
                ++i;
            // Counted before the record is closed, because the number passed on is the line where
            // the next record starts.
            ++ligne;
            finirEnregistrement(ligne);
        } else {
            champ += c;
        }
    }
    // Keeps a last line that has no line break. After a final line break both are empty, and no
    // extra record is added.
    if (!champ.isEmpty() || !courant.champs.isEmpty())
        finirEnregistrement(ligne);
    return enregistrements;
}

// A row made only of separators and spaces, such as «; ;», counts as empty and is passed over
// without being reported as unreadable.
bool estVide(const TEnregistrement& enregistrement)
{
    return std::all_of(enregistrement.champs.begin(), enregistrement.champs.end(),
                       [](const QString& champ) { return champ.trimmed().isEmpty(); });
}

enum class TColonne
{
    Nom,
    NomUsage,
    Prenom,
    Classe,
    Ine,
};

// The header cells each column may have, as `cle` gives them.
const QHash<QString, TColonne>& colonnesConnues()
{
    // Built at the first call and kept. A key must be written as `cle` leaves it, in lower case,
    // without accents and with a straight apostrophe; any other spelling would never be found.
    static const QHash<QString, TColonne> colonnes = {
        {QStringLiteral("nom eleve"), TColonne::Nom},
        {QStringLiteral("nom de famille"), TColonne::Nom},
        {QStringLiteral("nom de famille eleve"), TColonne::Nom},
        {QStringLiteral("nom"), TColonne::Nom},
        {QStringLiteral("surname"), TColonne::Nom},
        {QStringLiteral("last name"), TColonne::Nom},
        {QStringLiteral("lastname"), TColonne::Nom},
        {QStringLiteral("nom d'usage"), TColonne::NomUsage},
        {QStringLiteral("nom d'usage eleve"), TColonne::NomUsage},
        {QStringLiteral("nom usage"), TColonne::NomUsage},
        {QStringLiteral("prenom eleve"), TColonne::Prenom},
        {QStringLiteral("prenom"), TColonne::Prenom},
        {QStringLiteral("premier prenom"), TColonne::Prenom},
        {QStringLiteral("first name"), TColonne::Prenom},
        {QStringLiteral("firstname"), TColonne::Prenom},
        {QStringLiteral("libelle classe"), TColonne::Classe},
        {QStringLiteral("classe"), TColonne::Classe},
        {QStringLiteral("division"), TColonne::Classe},
        {QStringLiteral("class"), TColonne::Classe},
        {QStringLiteral("ine"), TColonne::Ine},
        {QStringLiteral("identifiant national eleve"), TColonne::Ine},
        {QStringLiteral("id national"), TColonne::Ine},
    };
    return colonnes;
}

struct TEntete
{
    // The index of each column found in the header, counted from 0; a column that is absent has no
    // entry.
    QHash<TColonne, int> positions;
    bool baseEleves = false;

    // The usage name and the INE may be missing: the first falls back on the name, the second
    // stays empty.
    bool complet() const
    {
        return positions.contains(TColonne::Nom) && positions.contains(TColonne::Prenom) &&
               positions.contains(TColonne::Classe);
    }
    QString champ(const TEnregistrement& e, TColonne colonne) const
    {
        // -1 stands for a column the header lacks. A row shorter than the header also gives an
        // empty text: with the class in position 2, a row of two fields has no class and is listed
        // as unreadable.
        const int position = positions.value(colonne, -1);
        return position >= 0 && position < e.champs.size() ? nettoyer(e.champs[position])
                                                           : QString();
    }
};

TEntete lireEntete(const TEnregistrement& enregistrement)
{
    TEntete entete;
    for (int i = 0; i < enregistrement.champs.size(); ++i) {
        const QString texte = cle(enregistrement.champs[i]);
        const auto trouvee = colonnesConnues().constFind(texte);
        // The first column of a kind wins: «Nom» after «Nom élève» is someone else's.
        if (trouvee != colonnesConnues().constEnd() && !entete.positions.contains(*trouvee))
            entete.positions.insert(*trouvee, i);
        // Looks at each cell, even one whose column is already taken. «Nom élève;Prénom
        // élève;Classe» gives the positions 0, 1 and 2 and sets this flag, whereas
        // «Nom;Prénom;Classe» gives the same positions without it.
        entete.baseEleves = entete.baseEleves || texte == QLatin1String("nom eleve") ||
                            texte == QLatin1String("prenom eleve");
    }
    return entete;
}

const QString raisonIncomplete =
    QStringLiteral("il manque le nom, le prénom ou la classe de l'élève");

// Without a usable header no pupil is read and one line of explanation is returned. After the
// header each row stands alone: an incomplete one goes to `illisibles` and the next ones are still
// read.
TListeClasse lireCsv(const QString& texte)
{
    TListeClasse liste;
    const QList<TEnregistrement> enregistrements = decouper(texte, devinerSeparateur(texte));
    // Blank rows above the header are skipped; the first row with some text must be the header.
    const auto debut = std::find_if_not(enregistrements.begin(), enregistrements.end(), estVide);
    if (debut == enregistrements.end()) {
        liste.illisibles << TLigneIllisible{1, QStringLiteral("la liste est vide")};
        return liste;
    }
    const TEntete entete = lireEntete(*debut);
    if (!entete.complet()) {
        liste.illisibles << TLigneIllisible{
            debut->ligne, QStringLiteral("l'en-tête ne nomme pas les colonnes du nom, du prénom "
                                         "et de la classe")};
        return liste;
    }
    liste.format = entete.baseEleves ? TFormatListe::BaseEleves : TFormatListe::Tableur;
    for (auto e = debut + 1; e != enregistrements.end(); ++e) {
        if (estVide(*e))
            continue;
        TEleveListe eleve;
        // The usage name comes before the family name whenever the row has one; an empty cell
        // falls back on the family name.
        const QString usage = entete.champ(*e, TColonne::NomUsage);
        eleve.nom = usage.isEmpty() ? entete.champ(*e, TColonne::Nom) : usage;
        eleve.prenom = entete.champ(*e, TColonne::Prenom);
        eleve.classe = entete.champ(*e, TColonne::Classe);
        eleve.ine = entete.champ(*e, TColonne::Ine);
        eleve.ligne = e->ligne;
        if (eleve.nom.isEmpty() || eleve.prenom.isEmpty() || eleve.classe.isEmpty())
            liste.illisibles << TLigneIllisible{e->ligne, raisonIncomplete};
        else
            liste.eleves << eleve;
    }
    return liste;
}

// ---- XML -------------------------------------------------------------------------------------

// The export's encoding as its declaration names it, if it is one we read.
std::optional<TCodage> codageDeclare(const QByteArray& octets)
{
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9_.:-]+)[\"']"));
    // The encoding isn't known yet, so the start is read as Latin-1, which accepts every byte and
    // leaves the ASCII of the declaration intact. The 200 bytes bound the search.
    const QRegularExpressionMatch trouve = declaration.match(QString::fromLatin1(octets.left(200)));
    if (!trouve.hasMatch())
        return std::nullopt;
    const QString nom = trouve.captured(1).toLower();
    if (nom == QLatin1String("utf-8") || nom == QLatin1String("utf8"))
        return TCodage::Utf8;
    if (nom == QLatin1String("iso-8859-15") || nom == QLatin1String("latin-9") ||
        nom == QLatin1String("latin9"))
        return TCodage::Latin9;
    if (nom == QLatin1String("windows-1252") || nom == QLatin1String("cp1252"))
        return TCodage::Windows1252;
    if (nom == QLatin1String("iso-8859-1") || nom == QLatin1String("latin1"))
        return TCodage::Latin1;
    // Any other name, such as utf-16, is treated like no declaration, and the caller guesses from
    // the bytes.
    return std::nullopt;
}

// A pupil as read, before his class is known. `champs` holds the text of each direct child under
// its tag; a repeated tag keeps the last text.
struct TEleveXml
{
    QString identifiant;
    QHash<QString, QString> champs;
    int ligne = 0;
};

struct TStructureXml
{
    QString code;
    QString type;
};

// The export's pupils (DONNEES/ELEVES/ELEVE) and their classes (DONNEES/STRUCTURES/
// STRUCTURES_ELEVE/STRUCTURE of type D, the division), both tied by the attribute ELEVE_ID.
class TLecteurSiecle
{
public:
    explicit TLecteurSiecle(const QString& texte) : m_xml(texte) {}

    // Reads the whole document first and builds the pupils afterwards, since a pupil's class
    // stands in another branch and may come after him.
    TListeClasse lire()
    {
        TListeClasse liste;
        liste.format = TFormatListe::Siecle;
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType jeton = m_xml.readNext();
            if (jeton == QXmlStreamReader::StartElement)
                debut();
            else if (jeton == QXmlStreamReader::EndElement)
                fin();
        }
        // An XML error drops even the pupils already collected, because the classes read so far
        // may be incomplete.
        if (m_xml.hasError()) {
            liste.illisibles << TLigneIllisible{
                int(m_xml.lineNumber()),
                QStringLiteral("le fichier XML est abîmé ici : aucun élève n'est lu")};
            return liste;
        }
        if (m_eleves.isEmpty()) {
            liste.format = TFormatListe::Inconnu;
            liste.illisibles << TLigneIllisible{
                1, QStringLiteral("ce fichier XML ne contient aucun élève (ELEVES/ELEVE)")};
            return liste;
        }
        for (const TEleveXml& lu : m_eleves)
            ajouter(liste, lu);
        return liste;
    }

private:
    // The current element is the last of the pile, so its parent is the one before. Right only
    // once `debut` has pushed the name; empty for the root.
    QString parent() const { return m_pile.size() >= 2 ? m_pile[m_pile.size() - 2] : QString(); }

    void debut()
    {
        const QString nom = m_xml.name().toString();
        // Pushed before any test, since `parent` counts on it. `fin` takes it off again, or
        // `lireTexte` for the elements whose text is read.
        m_pile << nom;
        const QString identifiant = m_xml.attributes().value(QLatin1String("ELEVE_ID")).toString();
        if (nom == QLatin1String("ELEVE") && parent() == QLatin1String("ELEVES")) {
            m_eleve = TEleveXml{identifiant, {}, int(m_xml.lineNumber())};
        } else if (nom == QLatin1String("STRUCTURES_ELEVE")) {
            // The identifier stands on the enclosing element only, so it is kept here for the
            // STRUCTURE elements inside, which `fin` files under it.
            m_structuresDe = identifiant;
        } else if (nom == QLatin1String("STRUCTURE") &&
                   parent() == QLatin1String("STRUCTURES_ELEVE")) {
            m_structure = TStructureXml{};
        } else if (m_eleve && parent() == QLatin1String("ELEVE")) {
            m_eleve->champs.insert(nom, lireTexte());
        } else if (m_structure && parent() == QLatin1String("STRUCTURE")) {
            if (nom == QLatin1String("CODE_STRUCTURE"))
                m_structure->code = lireTexte();
            else if (nom == QLatin1String("TYPE_STRUCTURE"))
                m_structure->type = lireTexte();
        }
    }

    // The element's text; its end is read too.
    QString lireTexte()
    {
        // `readElementText` goes up to the end tag, so `lire` never sees that end and `fin` isn't
        // called for it. Without this removal the name would stay on the pile and every later
        // `parent` would be wrong.
        m_pile.removeLast();
        return nettoyer(m_xml.readElementText(QXmlStreamReader::SkipChildElements));
    }

    void fin()
    {
        const QString nom = m_pile.isEmpty() ? QString() : m_pile.takeLast();
        if (nom == QLatin1String("ELEVE") && m_eleve) {
            m_eleves << *m_eleve;
            m_eleve.reset();
        } else if (nom == QLatin1String("STRUCTURE") && m_structure) {
            // A pupil has one division; groups (type G) are not classes.
            if (m_structure->type == QLatin1String("D") && !m_classes.contains(m_structuresDe))
                m_classes.insert(m_structuresDe, m_structure->code);
            // Dropped whatever its type, so that the code of a group can't pass to the next
            // structure.
            m_structure.reset();
        }
    }

    // Joins a pupil to his class by identifier. One with a leaving date goes neither to `eleves`
    // nor to `illisibles`; the others end up in exactly one of them.
    void ajouter(TListeClasse& liste, const TEleveXml& lu) const
    {
        // A pupil who left keeps his place in the export, with the date he left.
        if (!lu.champs.value(QStringLiteral("DATE_SORTIE")).isEmpty())
            return;
        TEleveListe eleve;
        // In order of preference: the first tag with a text wins and the next ones are then
        // ignored.
        for (const char* balise : {"NOM_USAGE", "NOM_DE_FAMILLE", "NOM"})
            if (eleve.nom.isEmpty())
                eleve.nom = lu.champs.value(QLatin1String(balise));
        eleve.prenom = lu.champs.value(QStringLiteral("PRENOM"));
        eleve.ine = lu.champs.value(QStringLiteral("ID_NATIONAL"));
        // Empty when no division was filed under this identifier; the test below then lists the
        // pupil as unreadable.
        eleve.classe = m_classes.value(lu.identifiant);
        eleve.ligne = lu.ligne;
        if (eleve.nom.isEmpty() || eleve.prenom.isEmpty() || eleve.classe.isEmpty())
            liste.illisibles << TLigneIllisible{lu.ligne, raisonIncomplete};
        else
            liste.eleves << eleve;
    }

    QXmlStreamReader m_xml;
    // The names of the open elements, from the root to the current one.
    QStringList m_pile;
    // Set only between the start and the end of an ELEVE directly under ELEVES; elsewhere its
    // children are not collected.
    std::optional<TEleveXml> m_eleve;
    std::optional<TStructureXml> m_structure;
    QString m_structuresDe;
    QList<TEleveXml> m_eleves;
    // From a pupil's ELEVE_ID to the code of his division, the first one met.
    QHash<QString, QString> m_classes;
};

// Only the first character that is neither a space nor a byte order mark decides. An empty text is
// not XML, so it goes to `lireCsv`, which reports the empty list.
bool estXml(const QString& texte)
{
    for (const QChar c : texte) {
        if (c.isSpace() || c == QChar(0xFEFF))
            continue;
        return c == QLatin1Char('<');
    }
    return false;
}
} // namespace

// From the surest sign to the weakest: the byte order mark, the XML declaration, then the guess. A
// CSV without a mark always comes to the guess.
QString DecoderTexteListe(const QByteArray& octets)
{
    // The mark is cut off so that it doesn't stick to the first header cell or to the XML
    // declaration.
    if (octets.startsWith(marqueUtf8))
        return QString::fromUtf8(octets.mid(marqueUtf8.size()));
    if (const std::optional<TCodage> declare = codageDeclare(octets))
        return decoder(octets, *declare);
    return decoder(octets, devinerCodage(octets));
}

TListeClasse LireListeClasse(const QByteArray& octets)
{
    const QString texte = DecoderTexteListe(octets);
    if (estXml(texte))
        return TLecteurSiecle(texte).lire();
    return lireCsv(texte);
}

// Throws ErreurFichier when the file can't be opened or is too large. Trouble in the content
// doesn't throw here: it comes back in `illisibles`.
TListeClasse LireFichierListe(const QString& chemin)
{
    QFile fichier(chemin);
    const QString nomAffiche = CheminAffichable(chemin);
    // A FIFO or a device would keep the program waiting.
    if (!QFileInfo(chemin).isFile() || !fichier.open(QIODevice::ReadOnly))
        throw ErreurFichier(QStringLiteral("Impossible de lire la liste « %1 ».").arg(nomAffiche));
    // Refuses a large file before reading any of it; a file of exactly the maximum is accepted.
    if (fichier.size() > tailleMaxListe)
        throw ErreurFichier(
            QStringLiteral("La liste « %1 » est trop grande pour une liste d'élèves.")
                .arg(nomAffiche));
    // One byte more than the limit is asked for, so a file that grew after the size test is still
    // noticed, and memory stays bounded.
    const QByteArray octets = fichier.read(tailleMaxListe + 1);
    if (octets.size() > tailleMaxListe)
        throw ErreurFichier(
            QStringLiteral("La liste « %1 » est trop grande pour une liste d'élèves.")
                .arg(nomAffiche));
    return LireListeClasse(octets);
}

QString NomFormat(TFormatListe format)
{
    // Without a default case, the compiler can warn when a format is added and not named here.
    // Inconnu leaves the switch for the last return.
    switch (format) {
    case TFormatListe::BaseEleves:
        return QStringLiteral("export de la base élèves du premier degré");
    case TFormatListe::Siecle:
        return QStringLiteral("export des élèves sans adresses du second degré");
    case TFormatListe::Tableur:
        return QStringLiteral("liste de tableur");
    case TFormatListe::Inconnu:
        break;
    }
    return QStringLiteral("liste inconnue");
}
