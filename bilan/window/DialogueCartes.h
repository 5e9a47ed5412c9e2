// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The code cards of the pupils shown or selected in the class table: saved as an A4 PDF file or
// printed, with the class list sheet after them.

#include <QDialog>
#include <bilan/model/CartesEleves.h>
#include <functional>
#include <memory>

namespace Ui {
class DialogueCartes;
}
class QPrinter;

class TDialogueCartes : public QDialog
{
    Q_OBJECT

public:
    // The teacher's questions, replaced by tests: a PDF file to write (empty when cancelled),
    // the printer's set-up (false when cancelled), a message.
    struct TQuestions
    {
        std::function<QString(QWidget* parent)> choisirPdf;
        std::function<bool(QWidget* parent, QPrinter& imprimante)> choisirImprimante;
        std::function<void(QWidget* parent, const QString& texte)> informer;
    };

    TDialogueCartes(QList<TCarteEleve> cartes, TQuestions questions, QWidget* parent = nullptr);
    ~TDialogueCartes() override;

    const QList<TCarteEleve>& cartes() const { return m_cartes; }

public Q_SLOTS:
    void enregistrerPdf();
    void imprimer();

private:
    std::unique_ptr<Ui::DialogueCartes> ui;
    QList<TCarteEleve> m_cartes;
    TQuestions m_questions;
};
