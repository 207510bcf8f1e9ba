#pragma once
// Links the document's selection to a name anchor in another file, chosen
// and scanned first.

#include "AnchorLinkForm.h"

class nameAnchorFile : public AnchorLinkForm {
    Q_OBJECT
public:
    explicit nameAnchorFile(QWidget *parent = nullptr);

    QLabel *lblNameLinkFile = nullptr;
    QPushButton *cmdCommonD = nullptr;

    // The scanned file's whole text, held only while it is scanned.
    QString currentFileWad;

    // Reads the file and lists its anchors, or says it has none and offers
    // another choice.
    void scanFile(const QString &path);

public slots:
    void cmdCommonD_Click();
    void cmdMakeLink_Click() override;

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void selectFile();
    void paintFileLabel(bool hasAnchors);

    QString m_path;
};
