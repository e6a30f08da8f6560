// The links between the parameter controls and the view they redraw. The edit
// of a Z pair is authoritative; its slider holds an integer approximation.
#include "window/mainwidget.h"

#include "window/sliderposition.h"
#include "ui_mainwidget.h"

#include <QTimer>

#include <cmath>

void MainWidget::linkEditSlider(QLineEdit *edit, QSlider *slider)
{
    connect(edit, &QLineEdit::editingFinished, edit, EditToSliderLambda{slider, edit, this},
            Qt::DirectConnection);
    connect(slider, &QAbstractSlider::valueChanged, slider, SliderToEditLambda{edit, slider},
            Qt::DirectConnection);
    connect(slider, &QAbstractSlider::sliderReleased, slider, RerunOutlinesLambda{this},
            Qt::DirectConnection);
    connect(slider, &QAbstractSlider::sliderMoved, slider, SliderMovedLambda{this},
            Qt::DirectConnection);
}

// Moving the slider runs SliderToEditLambda inside setValue, so the redraw
// below reads the edit as that link left it.
void MainWidget::EditToSliderLambda::operator()() const
{
    slider->setValue(RoundToSlider(edit->text().toFloat()));
    if (window->ui->btnExecute->isChecked())
        window->on_btnExecute_clicked();
    else if (window->ui->btnBlackWhite->isChecked())
        window->on_btnBlackWhite_clicked();
}

// The edit follows only a difference beyond 1.0, so a finer typed value stays.
void MainWidget::SliderToEditLambda::operator()() const
{
    const float e = edit->text().toFloat();
    const float v = static_cast<float>(slider->value());
    if (std::fabs(e - v) > 1.0)
        edit->setText(QString::number(static_cast<double>(v), 'g', 6));
}

void MainWidget::RerunOutlinesLambda::operator()() const
{
    if (window->ui->btnExecute->isChecked())
        window->on_btnExecute_clicked();
}

void MainWidget::SliderMovedLambda::operator()() const
{
    if (window->ui->btnBlackWhite->isChecked())
        window->on_btnBlackWhite_clicked();
}

// Every change starts a timer of its own; none cancels an earlier one. The
// timer is bound to the window, so it dies with it.
void MainWidget::DilateChangedLambda::operator()() const
{
    if (window->ui->btnExecute->isChecked())
        QTimer::singleShot(100, window, DelayedExecuteLambda{window});
}

void MainWidget::DelayedExecuteLambda::operator()() const
{
    window->on_btnExecute_clicked();
}
