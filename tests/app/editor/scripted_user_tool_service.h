#pragma once
// A scripted user-tool service for the user-tool commands' tests: the chooser answers the tool
// the test set, the prompts take the test's answers, the results dialog records what it was
// shown and answers as told, and the window's score replacement is kept for the test to look at.

#include <memory>
#include <string>
#include <vector>

#include "app/editor/user_tool_service.h"
#include "notation/staff/music_score.h"

namespace kvt::test {

class TScriptedUserToolService final : public TUserToolService {
public:
  struct TShownResults {
    TToolResultsForm form;
    std::string output, errors;
  };

  bool ChooseTool(QWidget*, TUserTool& tool) override {
    shownTools.push_back(tool);
    if (!chooseOk) return false;
    tool = choice;
    return true;
  }
  bool AskPrompts(QWidget*, std::vector<TToolPrompt>& prompts) override {
    askedPrompts.push_back(prompts);
    if (!promptsOk) return false;
    for (size_t i = 0; i < prompts.size() && i < answers.size(); ++i) {
      prompts[i].text = answers[i];
      prompts[i].number = std::atoi(answers[i].c_str());
    }
    return true;
  }
  bool ShowResults(QWidget*, const TToolResultsForm& form, const TToolRunResult& result) override {
    shownResults.push_back({form, result.output, result.errors});
    return resultsOk;
  }
  std::unique_ptr<TUserToolProgress> StartProgress(QWidget*) override {
    ++progressRuns;
    return std::make_unique<TProgress>(*this);
  }
  TToolRunSetup RunSetup() const override { return setup; }
  void RememberTool(const TUserTool& tool) override { remembered = tool; }
  TToolWindowState WindowState(TScoreEdit&) override { return window; }
  void ReplaceWindowScore(TScoreEdit&, std::unique_ptr<TMusicScore> score) override {
    replaced = std::move(score);
  }

  TUserTool choice;
  bool chooseOk = true;
  std::vector<std::string> answers;
  bool promptsOk = true;
  bool resultsOk = true;
  int cancelAfterPolls = -1;  // the progress's Cancel after that many polls; -1 never
  TToolRunSetup setup;
  TToolWindowState window;

  std::vector<TUserTool> shownTools;
  std::vector<std::vector<TToolPrompt>> askedPrompts;
  std::vector<TShownResults> shownResults;
  std::vector<std::string> progressTexts;
  int progressRuns = 0;
  TUserTool remembered;
  std::unique_ptr<TMusicScore> replaced;

private:
  class TProgress final : public TUserToolProgress {
  public:
    explicit TProgress(TScriptedUserToolService& owner) : owner(owner) {}
    void SetText(const std::string& text) override { owner.progressTexts.push_back(text); }
    bool KeepGoing() override { return owner.cancelAfterPolls < 0 || polls++ < owner.cancelAfterPolls; }

  private:
    TScriptedUserToolService& owner;
    int polls = 0;
  };
};

}  // namespace kvt::test
