/*
 * Turns button clicks and mouse moves into calls on the view widget, reading the Z limits,
 * dilation, area and smoothing from the form at each run. The drawing slots save the visible range
 * before they draw, because the view's equal-scale fit starts from that saved range and so keeps
 * the user's zoom. The outlines view first runs the extractor and then passes its result on. The
 * view borrows the loaded grid and the raster grid, so both stay members here.
 */
#include "window/mainwidget.h"

#include "facies/faciesextractor.h"
#include "facies/faciesraster.h"
#include "facies/viewoutlines.h"
#include "grid/surfacegrid.h"
#include "view/viewwidget.h"
#include "common/narrowtofloat.h"
#include "common/overridecursor.h"
#include "ui_mainwidget.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QMouseEvent>

#include <opencv2/core/mat.hpp>

MainWidget::MainWidget(QWidget *parent)
    : QWidget(parent), ui(new Ui_MainWidget), m_pGrid(nullptr), m_pExtractor(nullptr)
{
    // Creates the widgets that initUi() and the connection below use, so it has to run first.
    ui->setupUi(this);
    initUi();
    m_pExtractor = new CFaciesExtractor;
    connect(ui->viewWidget, &QCustomPlot::mouseMove, this, &MainWidget::showMousePosition);
}

MainWidget::~MainWidget()
{
    // The child widgets are deleted later, by the base destructor, so the view outlives its grid
    // for a moment; its own destructor clears the pointer without reading the grid.
    delete m_pGrid;
    delete m_pExtractor;
    delete ui;
}

void MainWidget::initUi()
{
    setWindowTitle(tr("沉积相轮廓识别 Beta"));
    ui->edit_zMin->setText("2000");
    ui->edit_zMax->setText("10000");
    ui->btnBlackWhite->setEnabled(false);
    ui->btnExecute->setEnabled(false);
    ui->btnOutputContours->setEnabled(false);
    ui->sliderZMin->setRange(0, 2000);
    ui->sliderZMax->setRange(0, 2000);
    // No slider link exists yet, so the maximum edit keeps its 10000; once linked, the difference
    // of 8000 would make SliderToEditLambda write 2000 there.
    ui->sliderZMax->setValue(2000);
    ui->labelDisp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    initButtonGroup();
}

// The checked view button is the window's record of the active view: the
// parameter links read it to decide what to redraw.
void MainWidget::initButtonGroup()
{
    ui->btnOrigin->setCheckable(true);
    ui->btnBlackWhite->setCheckable(true);
    ui->btnExecute->setCheckable(true);
    ui->btnOrigin->setChecked(true);
    QButtonGroup *group = new QButtonGroup(this);
    group->addButton(ui->btnOrigin, ViewWidget::ModeColorful);
    group->addButton(ui->btnBlackWhite, ViewWidget::ModeBlackWhite);
    group->addButton(ui->btnExecute, ViewWidget::ModeContours);
    group->setExclusive(true);
}

void MainWidget::on_btnCancel_clicked()
{
    QCoreApplication::quit();
}

void MainWidget::on_btnOrigin_clicked()
{
    ui->viewWidget->saveViewRect();
    if (!m_pGrid)
        return;
    ui->viewWidget->setViewMode(ViewWidget::ModeColorful);
    ui->viewWidget->setGrid(m_pGrid, true);
}

// The bare Z window of the edits: no dilation, no clipping to the data area.
void MainWidget::on_btnBlackWhite_clicked()
{
    ui->viewWidget->saveViewRect();
    if (!m_pGrid)
        return;
    // Only the mask is local. The view keeps the address of the grid made from it, which is why
    // that one is a member, refilled on each run.
    cv::Mat raster;
    MakeRangeMask(m_pGrid, ui->edit_zMin->text().toFloat(), ui->edit_zMax->text().toFloat(),
                  raster);
    COverrideCursor busy(Qt::BusyCursor);
    // Refused for a raster under 2 x 2: the view stays as it was.
    if (MatToGrid(raster, NarrowToFloat(m_pGrid->GetX(0)), NarrowToFloat(m_pGrid->GetY(0)),
                  NarrowToFloat(m_pGrid->GetDx()), NarrowToFloat(m_pGrid->GetDy()),
                  &m_maskGrid))
        ui->viewWidget->showBlackWhite(&m_maskGrid);
}

void MainWidget::on_btnExecute_clicked()
{
    // The parameter links call this slot directly too, so it checks for a grid itself.
    if (!m_pGrid)
        return;
    {
        COverrideCursor wait(Qt::WaitCursor);
        ui->viewWidget->saveViewRect();
        runExtractor();  // without a grid it fails, which was ruled out above
        showContours();
    }
    ui->btnOutputContours->setEnabled(true);
}

bool MainWidget::runExtractor()
{
    // Qt's toFloat() and toUInt() give 0 for text they cannot parse: an empty area edit means 0,
    // and so does "2.5" as smoothing times.
    m_pExtractor->SetParameters(m_pGrid, ui->edit_zMin->text().toFloat(),
                                ui->edit_zMax->text().toFloat(),
                                static_cast<unsigned>(ui->spinDilate->value()));
    m_pExtractor->SetAreaMin(ui->edit_minArea->text().toFloat());
    m_pExtractor->SetSmoothTimes(ui->edit_smoothTimes->text().toUInt(nullptr, 10));
    return m_pExtractor->Extract();
}

// The view filters the outlines itself, by area in square map units; the Kzv
// file takes the polygon tree's result instead, so the two can differ.
void MainWidget::showContours()
{
    // The view stores its own copy of the outlines, so the result need not outlive this call.
    ui->viewWidget->showOutlines(m_pGrid,
                                 ViewOutlines(*m_pExtractor, ui->edit_minArea->text().toFloat()));
}

void MainWidget::on_btnZoomAll_clicked()
{
    // Must precede the fit, which would otherwise reuse the old zoom.
    ui->viewWidget->resetViewRect();
    if (m_pGrid)
        ui->viewWidget->setEqualScale();
}

void MainWidget::showMousePosition(QMouseEvent *event)
{
    const double x = ui->viewWidget->xAxis->pixelToCoord(event->pos().x());
    const double y = ui->viewWidget->yAxis->pixelToCoord(event->pos().y());
    // Stays blank without a grid; a value above the limit is also treated as blank, and the label
    // then leaves out z.
    double z = kGridBlank;
    if (m_pGrid) {
        z = m_pGrid->Interpolate(x, y);
        if (z > kGridValueLimit)
            z = kGridBlank;
    }
    // Eight significant digits: 1234567.891 shows as 1234567.9.
    const QString xText = QString::number(x, 'g', 8);
    const QString yText = QString::number(y, 'g', 8);
    if (z > kGridValueLimit)
        ui->labelDisp->setText(QString("x:%1, y:%2").arg(xText).arg(yText));
    else
        ui->labelDisp->setText(QString("x:%1, y:%2\nz:%3")
                                   .arg(xText)
                                   .arg(yText)
                                   .arg(QString::number(z, 'g', 8)));
}
