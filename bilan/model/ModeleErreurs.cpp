// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModeleErreurs.h"

#include "FormatBilan.h"

#include <QColor>
#include <QFont>

namespace {
// A pale yellow behind the commonest kind, beside its star and bold type.
QColor fondPlusFrequente()
{
    constexpr int rouge = 0xFF;
    constexpr int vert = 0xEE;
    constexpr int bleu = 0xB0;
    return {rouge, vert, bleu};
}

// Any column other than the three names gives the number of answers, so callers must deal with the
// error kinds first, as data() does.
QString texteIdentite(const TErreursEleve& ligne, int colonne)
{
    switch (colonne) {
    case TModeleErreurs::ColonneNom:
        return ligne.nom;
    case TModeleErreurs::ColonnePrenom:
        return ligne.prenom;
    case TModeleErreurs::ColonneClasse:
        return ligne.classe;
    default:
        return QString::number(ligne.reponses);
    }
}
} // namespace

TModeleErreurs::TModeleErreurs(QObject* parent) : QAbstractTableModel(parent) {}

int TModeleErreurs::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lignes.size());
}

int TModeleErreurs::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NombreColonnes;
}

int TModeleErreurs::colonneDuGenre(TGenreErreur genre)
{
    // The kinds are counted from 1 here: the kind of value 1 goes to column 4 + 1 - 1 = 4, the
    // first after the answers.
    return PremiereColonneGenre + int(genre) - 1;
}

std::optional<TGenreErreur> TModeleErreurs::genreDeLaColonne(int colonne)
{
    // Counted from 0, as GenreErreurNumero() is given it. Column 3, the answers, gives -1 and so
    // no kind.
    const int numero = colonne - PremiereColonneGenre;
    if (numero < 0 || numero >= NombreGenresErreur)
        return std::nullopt;
    return GenreErreurNumero(numero);
}

QVariant TModeleErreurs::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_lignes.size())
        return {};
    const TErreursEleve& ligne = m_lignes.at(index.row());
    if (const auto genre = genreDeLaColonne(index.column()))
        return donneeGenre(ligne, *genre, role);
    switch (role) {
    case Qt::DisplayRole:
        return texteIdentite(ligne, index.column());
    case RoleTri:
        // Returned as a number, since as text "10" would sort before "9".
        if (index.column() == ColonneReponses)
            return ligne.reponses;
        // Without this, a plain comparison of characters would put "Élodie" after "Zoé". The
        // displayed name keeps its accents.
        return SansAccents(texteIdentite(ligne, index.column()));
    case Qt::TextAlignmentRole:
        if (index.column() == ColonneReponses)
            return int(Qt::AlignCenter);
        return {};
    default:
        return {};
    }
}

QVariant TModeleErreurs::donneeGenre(const TErreursEleve& ligne, TGenreErreur genre, int role) const
{
    const bool plusFrequente = ligne.plusFrequente == genre;
    switch (role) {
    case Qt::DisplayRole: {
        const QString texte = TexteErreurs(ligne.compte(genre), ligne.part(genre));
        return plusFrequente ? MarquePlusFrequente() + QLatin1Char(' ') + texte : texte;
    }
    case Qt::ToolTipRole: {
        // One argument fills both %3 markers, so noun and adjective agree: 2 gives "2 réponses
        // fausses", while 0 and 1 stay singular.
        QString bulle = QStringLiteral("%1 : %2 réponse%3 fausse%3 sur %4")
                            .arg(LibelleGenreErreur(genre))
                            .arg(ligne.compte(genre))
                            .arg(ligne.compte(genre) > 1 ? QStringLiteral("s") : QString())
                            .arg(ligne.reponses);
        if (plusFrequente)
            bulle += QStringLiteral("\nL'erreur la plus fréquente de l'élève");
        return bulle;
    }
    case RoleTri:
        // Sorts by the count, not by the share shown beside it.
        return ligne.compte(genre);
    case RolePlusFrequente:
        return plusFrequente;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::FontRole:
        if (plusFrequente) {
            QFont gras;
            gras.setBold(true);
            return gras;
        }
        // An empty answer leaves the view its own font.
        return {};
    case Qt::BackgroundRole:
        return plusFrequente ? QVariant(fondPlusFrequente()) : QVariant();
    case Qt::ForegroundRole:
        // Goes with the pale background: under a dark theme the view's light text would be hard to
        // read on it.
        return plusFrequente ? QVariant(QColor(Qt::black)) : QVariant();
    default:
        return {};
    }
}

QVariant TModeleErreurs::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Leaves the row headers blank instead of the numbers the base class gives.
    if (orientation != Qt::Horizontal)
        return {};
    const auto genre = genreDeLaColonne(section);
    if (role == Qt::ToolTipRole)
        return genre ? LibelleGenreErreur(*genre) : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    if (genre)
        return LibelleCourtGenre(*genre);
    switch (section) {
    case ColonneNom:
        return QStringLiteral("Nom");
    case ColonnePrenom:
        return QStringLiteral("Prénom");
    case ColonneClasse:
        return QStringLiteral("Classe");
    default:
        return QStringLiteral("Réponses");
    }
}

void TModeleErreurs::definir(QList<TErreursEleve> lignes)
{
    // The whole list is replaced, so views drop their selection and any index held from before is
    // void. The assignment must stay between the two reset calls, which tell the views when the
    // rows change.
    beginResetModel();
    m_lignes = std::move(lignes);
    endResetModel();
}
