#pragma once
// Links the document's selection to one of its own name anchors.

#include "AnchorLinkForm.h"

class namedLinks : public AnchorLinkForm {
    Q_OBJECT
public:
    explicit namedLinks(QWidget *parent = nullptr);

    // Lists the name anchors of the active document.
    void scanCurrentFile();

public slots:
    void cmdMakeLink_Click() override;

protected:
    void Form_Load() override;
};
