// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scores.h"

#include "ui_Scores.h"

#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <commun/RapportErreur.h>
#include <scores/store/CodePage.h>
#include <scores/store/FichierScores.h>

namespace {
// Fills and shows the table of one pupil's score lines. Opening the dialog first reads the lines
// and spreads them over five parallel lists, one per column, then lays each list out as a text
// block of fixed row height, so that row n sits at the same level in every column. The scrolled
// content is then sized to the rows, and a note goes below them when the reader cut the list
// short. Reading comes before the modal loop, so a read error reaches the caller with nothing on
// screen.
const QString margeResultat = QStringLiteral("   ");
const QString texteLignesNonLues =
    QStringLiteral("Le fichier est trop long : seules ses %1 premières lignes sont affichées.");
constexpr int lignesNote = 2;

QString legende(const TFicheEleve& fiche)
{
    return QStringLiteral("Scores    \" %1  %2  %3 \"")
        .arg(OemVersAnsi(fiche.Nom), OemVersAnsi(fiche.Prenom), OemVersAnsi(fiche.Classe));
}
} // namespace

// Keeps a reference to the register, not a copy: the register must outlive the dialog.
TScoresEleveForm::TScoresEleveForm(const TContexteDialogues& contexte, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::ScoresEleveForm>()), m_registre(contexte.registre)
{
    ChargerImagesDialogues();
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    ui->ScrollBoxScores->verticalScrollBar()->setSingleStep(hauteurLigne);
    connect(ui->BitBtnOk, &QPushButton::clicked, this,
            EnSurete(this, &TScoresEleveForm::BitBtnOkClick));
}

TScoresEleveForm::~TScoresEleveForm() = default;

int TScoresEleveForm::exec()
{
    FormShow();
    // Qt would centre it on its owner, the identification dialog, which is never shown here.
    CentrerSurEcran(this);
    return QDialog::exec();
}

// When the list was cut the note counts too: 5 rows give 90 pixels, 126 with the note.
int TScoresEleveForm::PlageDefilement() const
{
    return ui->ContenuScores->height();
}

void TScoresEleveForm::BitBtnOkClick()
{
    accept();
}

void TScoresEleveForm::FormShow()
{
    const std::optional<TLignesLues> lues =
        LireLignes(m_registre.DossierScores, m_registre.CodeEleve);
    // Without lines the title and columns stay as they are, and exec() still shows the dialog.
    if (!lues)
        return;
    setWindowTitle(legende(m_registre.FicheEleve));
    QStringList numeros, themes, programmes, essais, resultats;
    for (const TLigneScore& ligne : lues->lignes) {
        // The size is read before the append, so the first row gets number 1.
        numeros << QString::number(numeros.size() + 1);
        themes << OemVersAnsi(ligne.Theme);
        programmes << OemVersAnsi(ligne.Programme);
        essais << QString::number(ligne.NbEssais);
        resultats << margeResultat + QString::number(ligne.Resultat);
    }
    const int hauteur = hauteurLigne * int(themes.size());
    remplirColonne(ui->MemoScoresNumero, numeros, hauteur);
    remplirColonne(ui->MemoScoresTheme, themes, hauteur);
    remplirColonne(ui->MemoScoresProg, programmes, hauteur);
    remplirColonne(ui->MemoScoresNbEssais, essais, hauteur);
    remplirColonne(ui->MemoScoresResultat, resultats, hauteur);
    ui->ContenuScores->resize(ui->ContenuScores->width(), hauteur);
    if (lues->coupees)
        signalerLignesNonLues(int(lues->lignes.size()));
}

void TScoresEleveForm::signalerLignesNonLues(int lues)
{
    // Below the last row, where the pupil looks for the rest.
    auto* note = new QLabel(texteLignesNonLues.arg(lues), ui->ContenuScores);
    note->setWordWrap(true);
    // The content's height is already that of the rows here, which puts the note just under them;
    // FormShow must therefore resize the content before calling this.
    note->setGeometry(0, ui->ContenuScores->height(), ui->ContenuScores->width(),
                      lignesNote * hauteurLigne);
    ui->ContenuScores->resize(ui->ContenuScores->width(),
                              ui->ContenuScores->height() + note->height());
}

void TScoresEleveForm::remplirColonne(QTextEdit* colonne, const QStringList& lignes, int hauteur)
{
    // Every row is exactly one scroll step high, so the five columns stay level.
    QTextBlockFormat format;
    // A column without this property gives 0, which sets no alignment.
    format.setAlignment(Qt::Alignment(colonne->property("alignment").toInt()));
    format.setLineHeight(hauteurLigne, QTextBlockFormat::FixedHeight);
    colonne->clear();
    // The default document margin would push the rows off the 18-pixel grid.
    colonne->document()->setDocumentMargin(0);
    QTextCursor curseur(colonne->document());
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        // A cleared document still holds one empty block: the first row takes it over, since
        // inserting a block would leave a blank row on top.
        if (i == 0)
            curseur.setBlockFormat(format);
        else
            curseur.insertBlock(format);
        curseur.insertText(lignes[i]);
    }
    colonne->resize(colonne->width(), hauteur);
}
