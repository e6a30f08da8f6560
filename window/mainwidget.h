#ifndef PENDROVA_WINDOW_MAINWIDGET_H
#define PENDROVA_WINDOW_MAINWIDGET_H

#include "grid/surfacegrid.h"

#include <QString>
#include <QWidget>

class CFaciesExtractor;
class QLineEdit;
class QMouseEvent;
class QSlider;
class Ui_MainWidget;

// The parameter window: opens a Kzw grid, runs the facies engine with the
// parameters typed into its form, switches between the colour map, the
// black-and-white raster and the outlines, and saves the outlines as a Kzv file.
// It keeps no parameter of its own: every run reads the form.
class MainWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MainWidget(QWidget *parent = nullptr);
    ~MainWidget() override;

private slots:
    // The seven button slots are wired by name by the form.
    void on_btnCancel_clicked();
    void on_btnKzw_clicked();
    void on_btnBlackWhite_clicked();
    void on_btnExecute_clicked();
    void on_btnOutputContours_clicked();
    void on_btnOrigin_clicked();
    void showMousePosition(QMouseEvent *event);
    void on_btnZoomAll_clicked();

private:
    void initUi();
    void initButtonGroup();
    bool runExtractor();
    void showContours();

    bool loadGridFile(QString path);
    void updateGridInfo();
    void disconnectAll(QLineEdit *edit, QSlider *slider);
    void linkEditSlider(QLineEdit *edit, QSlider *slider);

    bool saveContours(QString path);

    // The links of the parameter controls. Each is made with the emitting
    // widget as its context and holds only the pointers it names.
    struct EditToSliderLambda {
        QSlider *slider;
        QLineEdit *edit;
        MainWidget *window;
        void operator()() const;
    };
    struct SliderToEditLambda {
        QLineEdit *edit;
        QSlider *slider;
        void operator()() const;
    };
    // Reruns the outlines when their view is the checked one: the link of a slider's
    // release and of the smoothing and minimum-area edits.
    struct RerunOutlinesLambda {
        MainWidget *window;
        void operator()() const;
    };
    struct SliderMovedLambda {
        MainWidget *window;
        void operator()() const;
    };
    struct DilateChangedLambda {
        MainWidget *window;
        void operator()() const;
    };
    struct DelayedExecuteLambda {
        MainWidget *window;
        void operator()() const;
    };
    struct LoadGridFileRedrawLambda {
        MainWidget *window;
        void operator()() const;
    };

    Ui_MainWidget *ui;              // owns the form object; the widgets are children
    CSurfaceGrid *m_pGrid;          // owns the loaded grid; null without one
    CFaciesExtractor *m_pExtractor; // owns
    CSurfaceGrid m_maskGrid;        // black-and-white raster as a grid (0 and 255)
};

#endif
