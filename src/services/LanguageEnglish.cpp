/*
 * Supplies the English wording by handing pairs of text id and string to the caller's callback,
 * keeping no state of its own. The strings carry their formatting inline: tags for colour, size
 * and links, and line breaks where a text has paragraphs of its own. Long texts are split into
 * adjacent literals that the compiler joins without adding anything, so a space at a join has to
 * be inside one of the pieces.
 */
#include "services/LanguageEnglish.h"

namespace tuko {

void LanguageEnglish::AddTexts(const AddText& addText) const
{
    using Id = LanguageTextId;
    addText(Id::Yes, "Yes");
    addText(Id::No, "No");
    addText(Id::Back, "Back");
    addText(Id::OK, "OK");
    addText(Id::TapToPlay, "Tap to play");
    // VictoryScreen also uses this text for its tap-to-continue label, so it has to make sense
    // away from a button too.
    addText(Id::Continue, "Continue");
    addText(Id::Resume, "Resume");
    addText(Id::Quit, "Quit");
    addText(Id::Paused, "Paused");
    addText(Id::PrivacyPolicy, "Privacy Policy");
    // {0} receives the policy's link target (PrivacyPolicySettings).
    addText(Id::PrivacyPolicyContent,
        "It's important that you understand what information we collect about you, how we use it and how you can "
        "control it.\n\nWe explain it in detail in our updated <size=35><u><link=\"{0}\">Morvane's Privacy "
        "Policy</link></u></size> and you can review the key points below.\n\n<size=50><b>Why do we use your "
        "data?</b></size>\nTo give you a customized experience, improve our services and understand how you use "
        "them, show ads, and more.\n\nSome examples of data we collect and use are:\n\n<size=40><b>Data we collect "
        "automatically</b></size>\n- Gameplay data (account and game progress)\n- IP address and mobile device "
        "identifiers (such as your device ID, advertising ID, MAC address, IMEI)\n- Data about your device, such "
        "as device name and operating system\n- General location data\n\n<size=40><b>Data we collect from our "
        "partners</b></size>\n- Demographic data (such as to determine the coarse location of your IP address)\n- "
        "Data to fight fraud (such as refund abuse in games or click fraud in advertising)\n- Data from platforms "
        "that the games run on (such as to verify payment)\n- Data for advertising and analytics purposes, so we "
        "can provide you a better service");
    addText(Id::PrivacyPolicyAgreement, "I agree to these terms");
    addText(Id::QuitPrompt, "Are you sure you want to quit TUKO?");
    addText(Id::Settings, "Settings");
    addText(Id::SFX, "Sounds");
    addText(Id::Music, "Music");
    addText(Id::Language, "Language");
    addText(Id::BatterySaver, "Battery saver mode");

    // VictoryScreen reaches the cheers by adding 0 to 5 to the value of Victory1, so these six ids
    // must stay consecutive in the enum. With an offset of 3 it shows Victory4.
    addText(Id::Victory1, "Fixed! Well done!");
    addText(Id::Victory2, "You fixed it!");
    addText(Id::Victory3, "Congratulations!");
    addText(Id::Victory4, "You are amazing!");
    addText(Id::Victory5, "You fixed it! Superb!");
    addText(Id::Victory6, "Fixed! Great job!");

    // Shared by the five tutorial texts that end in a tap prompt. Their layouts add the space and
    // the tap sprite after it, so the word stands here alone.
    addText(Id::TutorialNext, "Next");
    // The tutorial sentences are fragments that TutorialText joins. They hold no line breaks
    // because the layouts supply them: Tutorial1 to 3 become one text, with a blank line after the
    // first sentence and a single break after the second.
    addText(Id::Tutorial1, "Hello! I am Tuko!");
    addText(Id::Tutorial2, "My angry brother Ruvo here has made a mess of my islands.");
    // The colour tag is closed within the sentence, so the highlight does not run on into whatever
    // the layout puts next.
    addText(Id::Tutorial3, "Can you help me fix them by <color=#ffff00>repairing the pathways</color>?");
    addText(Id::Tutorial4,
        "These are the <color=#ffff00>start</color> and <color=#ffff00>end</color> tiles of the waterway.");
    addText(Id::Tutorial5, "There used to be a <color=#ffff00>pathway</color> between them.");
    // Tutorial6 and 7 form a text without a tap prompt, so the wording itself has to tell the
    // player which action moves the lesson on. The same holds for Tutorial8 and 9.
    addText(Id::Tutorial6, "Let's start with <color=#ffff00>fixing</color> the first gap near the pond.");
    addText(Id::Tutorial7, "<color=#ffff00>Select the highlighted tile.</color>");
    addText(Id::Tutorial8, "Great!");
    addText(Id::Tutorial9, "Now select the tile over here to make them <color=#ffff00>swap places</color>.");
    addText(Id::Tutorial10, "Nice work!");
    addText(Id::Tutorial11,
        "The tiles have <color=#ffff00>swapped places</color> and now part of the pathway is fixed.");
    addText(Id::Tutorial12, "Ruvo has nothing on us!");
    addText(Id::Tutorial13, "These brown tiles are locked in place.");
    addText(Id::Tutorial14, "These <color=#ffff00>cannot be moved</color> and help you solve the puzzle.");
    // Joined to Tutorial16 by a single line break, again with no tap prompt: the lesson waits for
    // the action named here.
    addText(Id::Tutorial15, "Whenever you need help you can press this <color=#ffff00>Hint button</color>.");
    addText(Id::Tutorial16, "<color=#ffff00>Press it</color> so you can see how it works!");
    // Tutorial17 has no English text: that step shows no words.
    addText(Id::Tutorial18, "You got it!");
    // The middle paragraph of three, between Tutorial18 and 20.
    addText(Id::Tutorial19,
        "Look for the two <color=#ffff00>bouncing tiles</color>, those need to switch places.");
    addText(Id::Tutorial20, "<color=#ffff00>Swap</color> those tiles to finish the level.");
    // The lesson's last text, at index 8, which brings the tap prompt back after two texts without
    // it.
    addText(Id::Tutorial21, "Well done, you have restored the island!");
    addText(Id::Tutorial22, "Ruvo's mess is all cleaned up!");

    addText(Id::StoryIntro1, "Hello! I am Tuko. Water used to run all over my islands, from pond to pond.");
    addText(Id::StoryIntro2, "Then my brother Ruvo came roaring by on his scooter and <color=#ffff00>scrambled every tile</color>!");
    addText(Id::StoryIntro3, "The waterways are broken now. Will you help me put them back together?");
    // For each world, A tells of the mended island and B leads to the next place, so the names
    // have to follow the order of the worlds: 1B sends Ruvo to the Sandy Reef, and 2A opens with
    // the reef restored.
    addText(Id::StoryEndOfWorld1A, "The meadows are green again and the water sings. Thank you!");
    addText(Id::StoryEndOfWorld1B, "Ruvo is furious. He zoomed off to the Sandy Reef. After him!");
    addText(Id::StoryEndOfWorld2A, "The reef has its streams back. The sand feels cool again.");
    addText(Id::StoryEndOfWorld2B, "Ruvo kicked a sandcastle and rode off to the Amber Hollow.");
    addText(Id::StoryEndOfWorld3A, "Leaves float down the rivers again. What a lovely mess!");
    addText(Id::StoryEndOfWorld3B, "He is slower now, off to the Frost Fjord. I think he is getting tired.");
    addText(Id::StoryEndOfWorld4A, "The fjord flows once more, ice floes and all.");
    addText(Id::StoryEndOfWorld4B, "Only one island left: his own crag. Ruvo is waiting for us there.");
    // The fifth pair breaks the pattern: 5B names no further island and turns Ruvo's mood instead,
    // which prepares StoryOutro2.
    addText(Id::StoryEndOfWorld5A, "Even Ruvo's Crag is whole! The water runs from end to end.");
    addText(Id::StoryEndOfWorld5B, "Ruvo sits alone on the last shore. He does not look angry any more.");
    addText(Id::StoryOutro1, "All my islands are mended, thanks to you.");
    addText(Id::StoryOutro2, "Ruvo told me he only wanted someone to play with. Silly brother.");
    addText(Id::StoryOutro3, "Now we go fishing together every evening. <color=#ffff00>Thank you, friend!</color>");
}

}  // namespace tuko
