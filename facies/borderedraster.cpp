#include "facies/borderedraster.h"

#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>
#include <opencv2/imgproc/imgproc_c.h>

namespace {

// The buffer around m, when m is a view with a one-pixel margin inside it.
bool HasFrame(const cv::Mat &m)
{
    if (m.empty())
        return false;
    cv::Size whole;
    cv::Point offset;
    m.locateROI(whole, offset);
    return offset == cv::Point(1, 1) && whole == cv::Size(m.cols + 2, m.rows + 2);
}

cv::Mat Framed(const cv::Mat &m)
{
    cv::Mat whole = m;
    whole.adjustROI(1, 1, 1, 1);
    return whole;
}

// The tracing leaves every pixel that was 255 at some value other than 0 (its marks) and
// every 0 at 0; this puts the 255s back when it ends, however it ends.
class CRestoreOnExit
{
public:
    explicit CRestoreOnExit(cv::Mat &m) : m_pRaster(&m) {}
    ~CRestoreOnExit() { cv::threshold(*m_pRaster, *m_pRaster, 0, 255, cv::THRESH_BINARY); }
    CRestoreOnExit(const CRestoreOnExit &) = delete;
    CRestoreOnExit &operator=(const CRestoreOnExit &) = delete;

private:
    cv::Mat *m_pRaster;  // borrowed
};

} // namespace

void PrepareBorderedRaster(cv::Mat &m, int rows, int cols)
{
    const bool reusable = m.u && m.u->refcount == 1 && m.rows == rows && m.cols == cols &&
                          m.type() == CV_8UC1 && HasFrame(m);
    if (reusable)
        return;
    cv::Mat whole(rows + 2, cols + 2, CV_8UC1);
    whole.row(0).setTo(0);
    whole.row(rows + 1).setTo(0);
    whole.col(0).setTo(0);
    whole.col(cols + 1).setTo(0);
    m = whole(cv::Rect(1, 1, cols, rows));
}

// What cv::findContours does after its copy: the C tracer on the framed buffer, points
// shifted back by the frame, then the tree flattened in the same order with the same
// hierarchy entries.
void TraceBorderedRaster(cv::Mat &m, int mode, int method,
                         std::vector<std::vector<cv::Point>> &contours,
                         std::vector<cv::Vec4i> &hierarchy)
{
    CV_Assert(m.type() == CV_8UC1 && HasFrame(m));
    contours.clear();
    hierarchy.clear();

    cv::MemStorage storage(cvCreateMemStorage());
    CvSeq *first = nullptr;
    {
        CRestoreOnExit restore(m);
        CvMat framed = cvMat(Framed(m));
        cvFindContours(&framed, storage, &first, sizeof(CvContour), mode, method,
                       cvPoint(-1, -1));
    }
    if (!first)
        return;

    CvSeq *all = cvTreeToNodeSeq(first, sizeof(CvSeq), storage);
    const int total = all->total;
    std::vector<CvSeq *> nodes(static_cast<std::size_t>(total));
    cvCvtSeqToArray(all, nodes.data(), CV_WHOLE_SEQ);
    contours.resize(static_cast<std::size_t>(total));
    for (int i = 0; i < total; ++i) {
        CvSeq *c = nodes[static_cast<std::size_t>(i)];
        reinterpret_cast<CvContour *>(c)->color = i;
        std::vector<cv::Point> &points = contours[static_cast<std::size_t>(i)];
        points.resize(static_cast<std::size_t>(c->total));
        if (c->total > 0)
            cvCvtSeqToArray(c, points.data(), CV_WHOLE_SEQ);
    }
    const auto index = [](const CvSeq *s) {
        return s ? reinterpret_cast<const CvContour *>(s)->color : -1;
    };
    hierarchy.resize(static_cast<std::size_t>(total));
    for (int i = 0; i < total; ++i) {
        const CvSeq *c = nodes[static_cast<std::size_t>(i)];
        hierarchy[static_cast<std::size_t>(i)] =
            cv::Vec4i(index(c->h_next), index(c->h_prev), index(c->v_next), index(c->v_prev));
    }
}
