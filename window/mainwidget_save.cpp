// Saving the result outlines of the polygon tree as a Kzv file.
#include "window/mainwidget.h"

#include "facies/faciesextractor.h"
#include "common/filenamebytes.h"
#include "common/overridecursor.h"
#include "window/plinefile.h"
#include "ui_mainwidget.h"

#include <QFileDialog>
#include <QMessageBox>

void MainWidget::on_btnOutputContours_clicked()
{
    if (!m_pGrid)
        return;
    const QString path =
        QFileDialog::getSaveFileName(this, tr("保存文件"), QString(), tr("Kzv files(*.kzv)"));
    if (path.isEmpty())
        return;
    bool saved;
    {
        COverrideCursor wait(Qt::WaitCursor);
        saved = saveContours(path);
    }
    // The box titles are fixed texts; only the messages are translatable.
    if (saved)
        QMessageBox::warning(this, "Result", tr("输出轮廓线完成!"), QMessageBox::Ok,
                             QMessageBox::NoButton);
    else
        QMessageBox::warning(this, "Warnning", tr("输出轮廓线失败!"), QMessageBox::Ok,
                             QMessageBox::NoButton);
}

// The file holds the tree's result polygons, built with the minimum area in
// square map units, not the outlines the view shows.
bool MainWidget::saveContours(QString path)
{
    const QByteArray bytes = FileNameBytes(path);
    m_pExtractor->SetAreaMin(ui->edit_minArea->text().toFloat());
    m_pExtractor->CreatePolygonTree();
    const std::shared_ptr<OutlineSet> outlines = m_pExtractor->GetResultContours();
    return WritePlineFile(outlines ? *outlines : OutlineSet(), bytes.constData());
}
