#pragma once

struct HostOptions;
class PreviewHost;

// Without a display, or for --screenshot: one bar made offscreen, its summary, the presses
// asked for and the query, then the bar written to a PNG file.
namespace HeadlessRender {

// The exit status: Failed when the screenshot cannot be written, said on stderr.
int run(PreviewHost &host, const HostOptions &options);

} // namespace HeadlessRender
