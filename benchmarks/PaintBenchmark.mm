// Paint benchmark: one paint pass of a 1920 x 1080 control (fills, gradients, 100 texts) into
// its surface, the copy of the surface for the view, and the pixel converters' throughput.
// Prints the figures; the aim is under 16 ms for a paint and its composite.
#import <AppKit/AppKit.h>

#include <stdio.h>
#include <time.h>

#include "foundation/LProcessInterface.h"
#include "gui/LImageBuffer.h"
#import "gui/LPaintComposite.h"
#include "gui/LPaintControl.h"
#include "gui/LPixelConvert.h"

namespace {

double Now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

class BenchControl : public LPaintControl {
public:
    void Paint(LPaintContext& ctx) override
    {
        const int W = 1920, H = 1080;
        LPaintSurface::FillRect(ctx, LGuiSolidBrush(LGuiRGBA(240, 240, 240, 255)), 0, 0, W, H);
        for (int i = 0; i < 10; ++i)
            LPaintSurface::FillRect(ctx, LGuiSolidBrush(LGuiRGBA(20 * i, 100, 200, 200)), 50 + 150 * i, 40, 120, 300);
        LGuiBrushGradientLinear lin;
        lin.stopCount = 3;
        lin.stopColours[0] = LGuiRGBA(255, 0, 0, 255);
        lin.stopColours[1] = LGuiRGBA(0, 255, 0, 255);
        lin.stopColours[2] = LGuiRGBA(0, 0, 255, 255);
        lin.stopPositions[1] = 0.5f;
        lin.stopPositions[2] = 1.0f;
        lin.endX = W;
        LPaintSurface::FillRect(ctx, lin, 0, 400, W, 200);
        LPaintSurface::_FillRectGradient(ctx, LGuiRGBA(255, 255, 255, 255), LGuiRGBA(90, 90, 90, 255), true, 0, 620, W, 160);
        char text[64];
        for (int i = 0; i < 100; ++i) {
            snprintf(text, sizeof text, "Row %d: remote-file-%03d.txt  12,345 bytes", i, i);
            LPaintSurface::_DrawText(ctx, text, 20 + (i % 4) * 470, 800 + (i / 4) * 11, 460, 20, 0, 0, 0, 3, true);
        }
    }
};

void ConverterFigure(const char* name, bool (*convert)(LImageBuffer&, const LImageBuffer&), int sf, int df)
{
    const int W = 1920, H = 1080;
    LImageBuffer s, d;
    LImageFormat f;
    f.format = sf;
    f.width = W;
    f.height = H;
    s.AllocateNewStore(f, new LImageBufferStoreHeap((size_t)f.GetMinWidthBytes() * H), f.GetMinWidthBytes());
    f.format = df;
    d.AllocateNewStore(f, new LImageBufferStoreHeap((size_t)f.GetMinWidthBytes() * H), f.GetMinWidthBytes());
    LProcessInterfaceVoid job;
    LPixelColour c;
    c.r = 10;
    c.g = 200;
    c.b = 30;
    c.a = 255;
    s.Clear(job, c);
    d.Clear(job, c);
    const int runs = 10;
    double t0 = Now();
    for (int i = 0; i < runs; ++i)
        convert(d, s);
    double ms = (Now() - t0) / runs;
    printf("convert %-22s %8.1f MPixel/s\n", name, W * (double)H / 1e6 / (ms / 1e3));
}

}  // namespace

int main()
{
    @autoreleasepool {
        const int W = 1920, H = 1080, runs = 20;
        LCGContextRef cg = LCGBitmapContextCreate(W, H);
        BenchControl pc;
        pc.bDimWhenDisabled = false;
        pc.width = W;
        pc.height = H;
        LCGContextTranslateCTM(cg, 0, H);
        LCGContextScaleCTM(cg, 1, -1);
        pc.PaintPass(cg, NSMakeRect(0, 0, W, H), 1);  // warm the font caches
        double t0 = Now();
        for (int i = 0; i < runs; ++i)
            pc.PaintPass(cg, NSMakeRect(0, 0, W, H), 1);
        double paint = (Now() - t0) / runs;
        t0 = Now();
        for (int i = 0; i < runs; ++i) {
            @autoreleasepool {
                (void)LPaintCopyPixels(cg, 0, 0, W, H);
            }
        }
        double composite = (Now() - t0) / runs;
        printf("paint     1920 x 1080 %8.2f ms\n", paint);
        printf("composite 1920 x 1080 %8.2f ms (surface to RGBA bitmap)\n", composite);
        printf("total                 %8.2f ms (aim: under 16)\n", paint + composite);
        LCGContextRelease(cg);
        ConverterFigure("B8G8R8A8 -> R8G8B8A8", LPFConvertFunc[0][5], 0, 5);
        ConverterFigure("B8G8R8A8 -> B8G8R8", LPFConvertFunc[0][1], 0, 1);
        ConverterFigure("B8G8R8 -> B8G8R8A8", LPFConvertFunc[1][0], 1, 0);
        ConverterFigure("B8G8R8A8 -> B5G6R5", LPFConvertFunc[0][2], 0, 2);
        ConverterFigure("B5G6R5 -> B8G8R8A8", LPFConvertFunc[2][0], 2, 0);
        ConverterFigure("B5G5R5A1 -> R8G8B8", LPFConvertFunc[3][6], 3, 6);
    }
    return 0;
}
