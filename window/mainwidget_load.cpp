// Grid loading: the open dialog, the load sequence and the controls it fills.
#include "window/mainwidget.h"

#include "facies/faciesextractor.h"
#include "view/viewwidget.h"
#include "common/filenamebytes.h"
#include "common/narrowtofloat.h"
#include "common/overridecursor.h"
#include "window/sliderposition.h"
#include "ui_mainwidget.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>

void MainWidget::on_btnKzw_clicked()
{
    const QString path =
        QFileDialog::getOpenFileName(this, tr("打开文件"), QString(), tr("Kzw files(*.kzw)"));
    if (path.isEmpty())
        return;
    ui->editKzw->setText(path);
    if (loadGridFile(path)) {
        ui->btnBlackWhite->setEnabled(true);
        ui->btnExecute->setEnabled(true);
        ui->btnOutputContours->setEnabled(false);
    } else {
        QMessageBox::warning(this, tr("警告"), tr("所选文件无法打开"), QMessageBox::Ok,
                             QMessageBox::NoButton);
    }
}

bool MainWidget::loadGridFile(QString path)
{
    QObject::disconnect(ui->spinDilate, nullptr, nullptr, nullptr);
    disconnectAll(ui->edit_zMax, ui->sliderZMax);
    disconnectAll(ui->edit_zMin, ui->sliderZMin);
    ui->viewWidget->resetViewRect();

    delete m_pGrid;
    m_pGrid = new CSurfaceGrid;
    const QByteArray bytes = FileNameBytes(path);

    COverrideCursor busy(Qt::BusyCursor);
    if (!m_pGrid->LoadFile(bytes.constData())) {
        delete m_pGrid;
        m_pGrid = nullptr;
        // Nothing may keep the released grid; the picture stays until the next draw.
        m_pExtractor->SetParameters(nullptr, 0.0f, 0.0f, 1);
        ui->viewWidget->clearMap();
        return false;
    }

    m_pExtractor->ClearResults();
    // The engine holds the new grid; every run sets the window from the form.
    m_pExtractor->SetParameters(m_pGrid, 0.0f, 0.0f, 1);
    updateGridInfo();

    // Lay out the new frame at once with every cell blank; the values follow
    // from the event loop once the load has returned.
    ui->viewWidget->showLoadedGrid(m_pGrid);
    QTimer::singleShot(5, this, LoadGridFileRedrawLambda{this});
    return true;
}

void MainWidget::LoadGridFileRedrawLambda::operator()() const
{
    window->ui->viewWidget->redrawValues(window->m_pGrid);
}

void MainWidget::updateGridInfo()
{
    QObject::disconnect(ui->spinDilate, nullptr, nullptr, nullptr);
    QObject::disconnect(ui->edit_minArea, nullptr, nullptr, nullptr);
    QObject::disconnect(ui->edit_smoothTimes, nullptr, nullptr, nullptr);
    disconnectAll(ui->edit_zMax, ui->sliderZMax);
    disconnectAll(ui->edit_zMin, ui->sliderZMin);
    if (!m_pGrid)
        return;

    const int nx = m_pGrid->GetNx();
    const int ny = m_pGrid->GetNy();
    // A grid without valid values has the Z range (1e300, -1e300): beyond float.
    const float dx = NarrowToFloat(m_pGrid->GetDx());
    const float dy = NarrowToFloat(m_pGrid->GetDy());
    const float zMin = NarrowToFloat(m_pGrid->GetZRange()[0]);
    const float zMax = NarrowToFloat(m_pGrid->GetZRange()[1]);

    const int low = TruncToSlider(zMin);
    const int high = TruncToSlider(zMax);
    ui->sliderZMax->setRange(low, high);
    ui->sliderZMin->setRange(low, high);
    // The sum in single precision, truncated, then halved toward zero.
    const int mid = TruncToSlider(zMin + zMax) / 2;
    ui->sliderZMin->setValue(mid);
    ui->sliderZMax->setValue(high);
    ui->edit_zMin->setText(QString::number(mid, 10));
    ui->edit_zMax->setText(QString::number(high, 10));

    ui->spinDilate->setRange(0, std::min(nx, ny) / 4);
    ui->spinDilate->setValue(2);
    ui->spinDilate->setSingleStep(1);

    ui->label_colNum->setText(QString::number(nx));
    ui->label_rowNum->setText(QString::number(ny));
    ui->label_deltX->setText(QString::number(static_cast<double>(dx), 'g', 6));
    ui->label_deltY->setText(QString::number(static_cast<double>(dy), 'g', 6));
    ui->label_zMin->setText(QString::number(static_cast<double>(zMin), 'g', 6));
    ui->label_zMax->setText(QString::number(static_cast<double>(zMax), 'g', 6));

    // Last, so that setting the values above starts no action.
    linkEditSlider(ui->edit_zMax, ui->sliderZMax);
    linkEditSlider(ui->edit_zMin, ui->sliderZMin);
    connect(ui->edit_smoothTimes, &QLineEdit::editingFinished, ui->edit_smoothTimes,
            RerunOutlinesLambda{this}, Qt::DirectConnection);
    connect(ui->edit_minArea, &QLineEdit::editingFinished, ui->edit_minArea,
            RerunOutlinesLambda{this}, Qt::DirectConnection);
    connect(ui->spinDilate, QOverload<int>::of(&QSpinBox::valueChanged), ui->spinDilate,
            DilateChangedLambda{this}, Qt::DirectConnection);
}

void MainWidget::disconnectAll(QLineEdit *edit, QSlider *slider)
{
    QObject::disconnect(edit, nullptr, nullptr, nullptr);
    QObject::disconnect(slider, nullptr, nullptr, nullptr);
}
