#include "Screens.h"

#include "Form1.h"
#include "help/HelpForm.h"
#include "scenes/SceneForm.h"

Screen *createScreen(ScreenId id)
{
    switch (id) {
    case ScreenId::Form1:
        return new Form1;
    case ScreenId::Form2:
        return new SceneForm(scenes::animals());
    case ScreenId::Form3:
        return new SceneForm(scenes::plants());
    case ScreenId::form4:
        return new SceneForm(scenes::manMadeObjects());
    case ScreenId::help:
        return new HelpForm;
    }
    return nullptr;
}
