// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogueArchives.h"

#include "ui_DialogueArchives.h"

#include <QHeaderView>
#include <commun/RapportErreur.h>
#include <scores/store/CheminAffichable.h>
#include <scores/store/CodePage.h>

namespace {
// Lists the archived pupils of a scores folder and restores the selected one once the user agrees.
// remplir reads the archive into m_archives and writes the table from it in the same order, and
// retablir uses the current table row as a position in that list, so the table must not be sorted
// on its own. The button and a double click both lead to retablir. A success reads the archive
// again and sets m_retabli, which the owner of the dialog looks at through aRetabli().
const QString TitreArchives = QStringLiteral("Élèves archivés");

enum TColonne
{
    // These values also index the array of texts in remplir, so both must keep the same order.
    ColonneCode,
    ColonneNom,
    ColonnePrenom,
    ColonneClasse,
    ColonneFichiers,
};

QString texteEleve(const TEleveArchive& eleve)
{
    // Without a score file there is no name to show, so the code alone stands for the pupil.
    if (eleve.fichierScores.isEmpty())
        return QStringLiteral("%1 (journal seul)").arg(eleve.code);
    // One call with all the texts fills the places in a single pass, so a «%1» inside a name is
    // not taken for a place to fill.
    return QStringLiteral("%1 (%2 %3, %4)")
        .arg(eleve.code, OemVersAnsi(eleve.fiche.Prenom), OemVersAnsi(eleve.fiche.Nom),
             OemVersAnsi(eleve.fiche.Classe));
}

QString fichiers(const TEleveArchive& eleve)
{
    QStringList noms;
    // Either file may be absent, and skipping empty names avoids a stray comma.
    for (const QString& nom : {eleve.fichierScores, eleve.fichierJournal})
        if (!nom.isEmpty())
            noms << CheminAffichable(nom);
    return noms.join(QStringLiteral(", "));
}
} // namespace

TDialogueArchives::TDialogueArchives(const QString& dossier, TFonctionMessage message,
                                     QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::DialogueArchives>()), m_dossier(dossier),
      m_message(std::move(message))
{
    ui->setupUi(this);
    ui->LabelExplication->setText(
        QStringLiteral("Les fichiers des élèves archivés sont dans « %1 ». Un élève rétabli "
                       "revient dans la classe avec ses résultats et son journal.")
            .arg(CheminAffichable(DossierArchives(dossier))));
    ui->TableArchives->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(ui->BoutonRetablir, &QPushButton::clicked, this,
            EnSurete(this, &TDialogueArchives::retablir));
    connect(ui->BoutonFermer, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->TableArchives, &QAbstractItemView::doubleClicked, this,
            EnSurete(this, &TDialogueArchives::retablir));
    remplir();
    ui->TableArchives->setFocus();
}

TDialogueArchives::~TDialogueArchives() = default;

void TDialogueArchives::remplir()
{
    m_archives = ListerArchives(m_dossier);
    QTableWidget& table = *ui->TableArchives;
    table.setRowCount(int(m_archives.size()));
    for (int ligne = 0; ligne < table.rowCount(); ++ligne) {
        const TEleveArchive& eleve = m_archives.at(ligne);
        const QString textes[] = {eleve.code, OemVersAnsi(eleve.fiche.Nom),
                                  OemVersAnsi(eleve.fiche.Prenom), OemVersAnsi(eleve.fiche.Classe),
                                  fichiers(eleve)};
        for (int colonne = ColonneCode; colonne <= ColonneFichiers; ++colonne)
            table.setItem(ligne, colonne, new QTableWidgetItem(textes[colonne]));
    }
    // A row is current from the start, so the restore button has a pupil to act on as soon as it
    // is enabled.
    if (table.rowCount() > 0)
        table.selectRow(0);
    ui->BoutonRetablir->setEnabled(table.rowCount() > 0);
    if (m_archives.isEmpty())
        ui->LabelRefus->setText(QStringLiteral("Aucun élève n'est archivé."));
}

void TDialogueArchives::retablir()
{
    const int ligne = ui->TableArchives->currentRow();
    // currentRow() is -1 when no row is current, and this slot is public, so it cannot count on
    // the button being disabled.
    if (ligne < 0 || ligne >= m_archives.size())
        return;
    // A copy, because remplir() replaces the list this entry belongs to.
    const TEleveArchive eleve = m_archives.at(ligne);
    const auto reponse = m_message(
        this, {QStringLiteral("L'élève\n« %1 »\nreviendra dans la classe avec ses résultats et "
                              "son journal. Rétablir l'élève ?")
                   .arg(texteEleve(eleve)),
               TitreArchives, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No});
    if (reponse != QMessageBox::Yes)
        return;
    const TIssueArchive issue = RetablirEleve(m_dossier, eleve.code, eleve.numero);
    // A refusal is shown in the window and in a message, and leaves both the list and m_retabli as
    // they were.
    if (!issue.estFaite()) {
        ui->LabelRefus->setText(issue.refus);
        m_message(this, {issue.refus, TitreArchives, QMessageBox::Warning});
        return;
    }
    m_retabli = true;
    remplir();
    // Written after remplir(), which puts its own text in this label when the last pupil has left
    // the archive and would otherwise erase the report.
    ui->LabelRefus->setText(issue.compteRendu);
}
