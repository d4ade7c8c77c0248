/*
 * Records each Screen call in the public fields, counts for Open and Close and lists for the rest,
 * for tests to check; the loop is ignored.
 */
#include "display/HeadlessScreen.h"

void HeadlessScreen::Open(EventLoop& /*loop*/) { ++opened; }

void HeadlessScreen::Close() { ++closed; }

void HeadlessScreen::ShowMessage(const std::string& text) { messages.push_back(text); }

void HeadlessScreen::ReportException(const std::string& className, const std::string& message) {
  reports.push_back({className, message});
}

void HeadlessScreen::ReportProblem(const std::string& line) { problems.push_back(line); }
