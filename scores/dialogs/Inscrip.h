// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The registration dialog: surname, first name and class of a new pupil, written into the
// register's identity and into a new score file named after the code.

#include "ContexteDialogues.h"

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class InscriptionForm;
}

class TInscriptionForm : public QDialog
{
    Q_OBJECT

public:
    explicit TInscriptionForm(TContexteDialogues contexte, QWidget* parent = nullptr);
    ~TInscriptionForm() override;

    QString Code() const { return m_code; }
    void setCode(const QString& code) { m_code = code; }

public Q_SLOTS:
    // Checks the three boxes, then records the pupil and closes with OK.
    void BitBtnOKClick();

protected:
    // The dialog sees the keys of its boxes first: Up and Down move through the three boxes.
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    bool FormKeyDown(int touche);
    bool FormKeyUp(int touche) const;

    std::unique_ptr<Ui::InscriptionForm> ui;
    TContexteDialogues m_contexte;
    QString m_code;
};
