#pragma once
// The ids of the string table (strings/*.txt) that the program uses, by
// meaning. Every window and rule takes its ids from here, never a bare number.

namespace qm::sid {

inline constexpr int Cancel = 102;
inline constexpr int Ok = 103;

// The captions of the twenty rows of the system information window.
inline constexpr int OperatingSystem = 104;
inline constexpr int WindowVersion = 105;
inline constexpr int UserName = 106;
inline constexpr int WindowsDirectory = 107;
inline constexpr int SystemDirectory = 108;
inline constexpr int TempDirectory = 109;
inline constexpr int KeyboardType = 110;
inline constexpr int FunctionKeys = 111;
inline constexpr int ComputerName = 112;
inline constexpr int NumberOfProcessors = 113;
inline constexpr int ActiveProcessors = 114;
inline constexpr int ProcessorType = 115;
inline constexpr int TotalRam = 116;
inline constexpr int FreeRam = 117;
inline constexpr int RamUsed = 118;
inline constexpr int RemovableDrives = 119;
inline constexpr int FixedDrives = 120;
inline constexpr int CdRomDrives = 121;
inline constexpr int RamDrives = 122;
inline constexpr int NetworkDrives = 123;
inline constexpr int MoreInformation = 124;

// The rename window.
inline constexpr int FilenamesToRename = 131;
inline constexpr int Index0001 = 132;
inline constexpr int OtherStartNumber = 133;
inline constexpr int KeepExtension = 134;
inline constexpr int NewExtension = 135;
inline constexpr int EnterNewFilename = 136;
inline constexpr int ClearTheList = 137;
inline constexpr int Rename = 138;
inline constexpr int Select = 139;
inline constexpr int Unselect = 140;
inline constexpr int MenuQuit = 141;
inline constexpr int FilenameIndex = 195;
inline constexpr int MenuFile = 198;
inline constexpr int MenuOptions = 199;
inline constexpr int MenuHelp = 200;
inline constexpr int MenuNew = 201;
inline constexpr int Yes = 209;
inline constexpr int No = 210;
inline constexpr int QuitQuestion = 211;
inline constexpr int QuitTitle = 239;

// Status bar texts of the rename window.
inline constexpr int HoverSelect = 224;
inline constexpr int HoverUnselect = 230;
inline constexpr int HoverIndex0001 = 231;
inline constexpr int HoverIndex001 = 232;
inline constexpr int HoverIndex01 = 233;
inline constexpr int HoverOtherStart = 234;
inline constexpr int HoverKeepExtension = 235;
inline constexpr int HoverNewExtension = 236;
inline constexpr int HoverNewName = 237;
inline constexpr int HoverRename = 238;

// The file type commands of the Options menu.
inline constexpr int SelectAllFiles = 202;
inline constexpr int SelectExe = 145;
inline constexpr int SelectPrograms = 146;
inline constexpr int SelectDoc = 147;
inline constexpr int SelectTxt = 148;
inline constexpr int SelectRtf = 149;
inline constexpr int SelectPdf = 203;
inline constexpr int SelectTextTypes = 150;
inline constexpr int SelectJpg = 204;
inline constexpr int SelectGif = 205;
inline constexpr int SelectBmp = 206;
inline constexpr int SelectPsd = 207;
inline constexpr int SelectPictures = 151;
inline constexpr int SelectHtm = 208;
inline constexpr int SelectInternet = 152;

// Help menu.
inline constexpr int Help = 153;
inline constexpr int SystemInfo = 154;

// The mode chooser's two jobs.
inline constexpr int JobPrintOrSave = 155;
inline constexpr int JobRename = 156;

// Start-up refusals.
inline constexpr int LargeFonts = 188;
inline constexpr int WrongFontTitle = 189;
inline constexpr int ResolutionTooHigh = 190;
inline constexpr int ResolutionErrorTitle = 191;

// Messages of the rename engine.
inline constexpr int FileExists = 196;
inline constexpr int EnterNewNameMessage = 197;

// The list window.
inline constexpr int ViewPictureFiles = 162;
inline constexpr int MenuOpen = 163;
inline constexpr int MenuSaveAs = 164;
inline constexpr int MenuClose = 165;
inline constexpr int MenuPrinterSetup = 166;
inline constexpr int Print = 167;
inline constexpr int MenuOption = 168;
inline constexpr int IncludePath = 169;
inline constexpr int Undo = 170;
inline constexpr int Redo = 171;
inline constexpr int Copy = 172;
inline constexpr int Cut = 173;
inline constexpr int Delete = 174;
inline constexpr int Paste = 175;
inline constexpr int FontProperties = 177;
inline constexpr int ClearList = 178;
inline constexpr int SelectAllInDocument = 179;
inline constexpr int SelectAllInFileList = 180;
inline constexpr int MenuSelect = 181;
inline constexpr int SystemInfoEntry = 183;
inline constexpr int AddToList = 184;
inline constexpr int SaveToFile = 185;
inline constexpr int FilenamesToPrintOrSave = 216;
inline constexpr int MenuEdit = 217;
inline constexpr int RadicalSelect = 218;

// Radical Select.
inline constexpr int TimeTakenZero = 125;
inline constexpr int Start = 126;
inline constexpr int SelectedCatalogues = 127;
inline constexpr int RadicalExplanation = 128;
inline constexpr int RadicalHeading = 129;
inline constexpr int NoFilesToSend = 192;
inline constexpr int TimeTaken = 193;
inline constexpr int FileTransference = 194;

// Status bar texts of the list window.
inline constexpr int HoverQuit = 223;
inline constexpr int HoverAddToList = 224;
inline constexpr int HoverSaveToFile = 225;
inline constexpr int HoverPrint = 226;
// The print confirmation dialog asks with the same text.
inline constexpr int PrintToDefaultPrinter = 226;
inline constexpr int HoverClearList = 227;
inline constexpr int HoverViewPictures = 228;

// Our own, beyond the original table: a save that wrote nothing, a save
// that failed, and the open dialog's read-only box.
inline constexpr int SaveEndingNotSaved = 240;
inline constexpr int SaveFailed = 241;
// The open dialog's read-only box.
inline constexpr int OpenReadOnly = 242;
// A text asked as a question ("Print?"): %1 and the language's marks.
inline constexpr int AsQuestion = 243;

// Our own: the command line.
inline constexpr int CommandLineDescription = 300;
// %1: the arguments that are not options.
inline constexpr int CommandLineUnexpected = 301;
inline constexpr int CommandLineHelp = 302;
// Names that screen readers give controls without a caption of their own.
inline constexpr int AccessibleDirectories = 303;
inline constexpr int AccessibleFiles = 304;
inline constexpr int AccessiblePattern = 305;
// Saving over an opened file that held content the document does not keep
// (pictures, tables, alignment): the question and its title.
inline constexpr int SaveOverLosesContent = 340;
inline constexpr int ContentWouldBeLost = 341;
// Our own, for the rename window's safety net (ids 360 to 399): the preview
// of the new names, the batch check, the numbering order, the undo.
inline constexpr int PreviewNewNames = 360;
inline constexpr int PreviewTitle = 361;
inline constexpr int ColumnDirectory = 362;
inline constexpr int ColumnNameNow = 363;
inline constexpr int ColumnNewName = 364;
inline constexpr int ColumnProblem = 365;
inline constexpr int ProblemSameNewName = 366;
inline constexpr int ProblemNameExists = 367;
inline constexpr int ProblemInvalidName = 368;
inline constexpr int ProblemNameTooLong = 369;
inline constexpr int WaitsForLaterEntry = 370;
// The messages that count are looked up with their counts, str(id, {n, m}),
// which chooses their singular or plural forms: 371, 373, 378, 384, 388,
// 389, 396 and 401.
inline constexpr int ConflictsHeading = 371;      // counts: conflicts, entries
inline constexpr int AndMore = 372;
inline constexpr int ConflictsInAnyOrder = 373;   // counts: conflicts left
inline constexpr int ConflictsQuestion = 374;
inline constexpr int SafeOrder = 375;
inline constexpr int SkipConflicts = 376;
inline constexpr int ConflictsTitle = 377;
inline constexpr int KeptTheirNames = 378;        // counts: files
inline constexpr int NumberingOrderMenu = 379;
inline constexpr int OrderSelected = 380;
inline constexpr int OrderByName = 381;
inline constexpr int OrderByModified = 382;
inline constexpr int OrderBySize = 383;
inline constexpr int PreviewSummary = 384;        // counts: entries, problems
inline constexpr int ColumnNumber = 385;
inline constexpr int UndoLastRename = 386;
inline constexpr int NothingToUndo = 387;
inline constexpr int UndoQuestion = 388;          // counts: files
inline constexpr int RenamedBack = 389;           // counts: files
inline constexpr int LeftAsTheyAre = 390;
inline constexpr int UndoOldNameTaken = 391;
inline constexpr int UndoOtherFileThere = 392;
inline constexpr int UndoFileGone = 393;
inline constexpr int UndoRefused = 394;
inline constexpr int UndoAsideNamesTaken = 395;
inline constexpr int UnfinishedRun = 396;         // counts: done, in all
inline constexpr int UnfinishedRunQuestion = 397;
inline constexpr int JournalNotWritten = 398;
inline constexpr int RenameAnyway = 399;

// Our own: Radical Select's count of directories that could not be read
// (400 to 414 are this block's).
inline constexpr int DirectoriesUnreadable = 401;  // counts: how many

// The document: a file too large for the free memory, an insertion or load
// that ran out of memory, and the progress of a long transfer.
inline constexpr int DocumentTooLargeForMemory = 320;
inline constexpr int DocumentOutOfMemory = 321;
inline constexpr int DocumentTransferProgress = 322;
inline constexpr int DocumentOpenProgress = 323;
// Our own: why an open failed, and what a save must not write over.
inline constexpr int OpenFailed = 415;
inline constexpr int SaveReadOnlyQuestion = 416;  // %1: the file's name
inline constexpr int SaveReadOnlyTitle = 417;
inline constexpr int SaveNotAFile = 418;          // %1: the name, %2: what it is (419 to 428)
inline constexpr int SaveTargetIsFolder = 419;
inline constexpr int SaveTargetIsDanglingLink = 420;
inline constexpr int SaveTargetIsLinkLoop = 421;
inline constexpr int SaveTargetIsFifo = 422;
inline constexpr int SaveTargetIsCharacterDevice = 423;
inline constexpr int SaveTargetIsBlockDevice = 424;
inline constexpr int SaveTargetIsSocket = 425;
inline constexpr int SaveTargetIsLinkTo = 426;    // %1: what the link leads to
inline constexpr int SaveTargetIsUnknown = 427;
inline constexpr int SaveTargetIsFile = 428;

// Our own: the list window's Help menu entry for the About box, and what a
// start without a graphical display says before it ends.
inline constexpr int MenuAbout = 460;
inline constexpr int NoDisplay = 461;

// Our own, for rename recipes (ids 500 to 579): the name template window,
// its tokens, the faults of a template or an expression, the presets, and
// what the rename window says while a template is on.
inline constexpr int MenuNameTemplate = 500;
inline constexpr int NameTemplateTitle = 501;
inline constexpr int TemplateLabel = 502;
inline constexpr int TokensLabel = 503;
inline constexpr int InsertToken = 504;
inline constexpr int FirstFileBecomes = 505;
inline constexpr int ExampleWithoutSelection = 506;
inline constexpr int FindAndReplace = 507;
inline constexpr int FindLabel = 508;
inline constexpr int ReplaceLabel = 509;
inline constexpr int RegularExpression = 510;
inline constexpr int MatchCase = 511;
inline constexpr int AppliesTo = 512;
inline constexpr int LetterCaseFrame = 513;
inline constexpr int NumberingOrderLabel = 514;
inline constexpr int PresetLabel = 515;
inline constexpr int SavePreset = 516;
inline constexpr int DeletePreset = 517;
inline constexpr int UseTemplate = 518;
inline constexpr int TurnOffTemplate = 519;
inline constexpr int PartName = 520;
inline constexpr int PartExtension = 521;
inline constexpr int PartBoth = 522;
inline constexpr int CaseUnchanged = 523;
inline constexpr int CaseLower = 524;
inline constexpr int CaseUpper = 525;
inline constexpr int CaseTitle = 526;
inline constexpr int CaseFirstLetter = 527;
inline constexpr int OrderByTaken = 528;
inline constexpr int TokenName = 529;
inline constexpr int TokenExtension = 530;
inline constexpr int TokenFolder = 531;
inline constexpr int TokenCounter = 532;
inline constexpr int TokenModified = 533;
inline constexpr int TokenTaken = 534;
inline constexpr int ErrorUnclosedToken = 540;     // %1: the character
inline constexpr int ErrorStrayClosingBrace = 541; // %1
inline constexpr int ErrorEmptyToken = 542;        // %1
inline constexpr int ErrorUnknownToken = 543;      // %1, %2: the token
inline constexpr int ErrorTakesNoOptions = 544;    // %1, %2: the token
inline constexpr int ErrorUnknownOption = 545;     // %1, %2: the option
inline constexpr int ErrorBadNumber = 546;         // %1, %2: the option
inline constexpr int ErrorNumberOutOfRange = 547;  // %1, %2: the option, %3 to %4
inline constexpr int ErrorBadExpression = 548;     // %1, %2: the expression's own words
inline constexpr int ErrorBadBackslash = 549;      // %1
inline constexpr int ErrorNoSuchGroup = 550;       // %1, %2: the group, %3: the groups there are
inline constexpr int SavePresetQuestion = 555;
inline constexpr int SavePresetTitle = 556;
inline constexpr int ReplacePresetQuestion = 557; // %1: the preset
inline constexpr int PresetDamaged = 558;         // %1: the file, %2: what is wrong
inline constexpr int PresetNewer = 559;           // %1: the file, %2: its format
inline constexpr int PresetUnreadable = 560;      // %1: the file, %2: why
inline constexpr int PresetBadName = 561;
inline constexpr int PresetNotSaved = 562;       // %1: why
inline constexpr int DeletePresetQuestion = 563; // %1: the preset
inline constexpr int PresetsUnreadable = 564;    // %1: why
inline constexpr int PresetDamagedInList = 565;  // %1: the preset
inline constexpr int PresetNewerInList = 566;    // %1: the preset
inline constexpr int PresetNotDeleted = 567;     // %1: why
inline constexpr int ChoosePreset = 568;
inline constexpr int PresetsTitle = 569;
inline constexpr int TemplateDecides = 570;
inline constexpr int TemplateDecidesHint = 571;
// Our own: an RTF save that would change names whose bytes are not UTF-8
// (600 to 619 are the document's).
inline constexpr int SaveChangesNameBytes = 600; // %1: U+FFFD, what such a byte becomes
inline constexpr int NamesWouldChange = 601;
// The font dialog's colour choice: its label and the sixteen standard
// colours, in the order it offers them.
inline constexpr int FontColourLabel = 602;
inline constexpr int ColourBlack = 603;
inline constexpr int ColourMaroon = 604;
inline constexpr int ColourGreen = 605;
inline constexpr int ColourOlive = 606;
inline constexpr int ColourNavy = 607;
inline constexpr int ColourPurple = 608;
inline constexpr int ColourTeal = 609;
inline constexpr int ColourGrey = 610;
inline constexpr int ColourSilver = 611;
inline constexpr int ColourRed = 612;
inline constexpr int ColourLime = 613;
inline constexpr int ColourYellow = 614;
inline constexpr int ColourBlue = 615;
inline constexpr int ColourFuchsia = 616;
inline constexpr int ColourAqua = 617;
inline constexpr int ColourWhite = 618;

// Our own: the history of rename batches (ids 700 to 739): its menu entry
// and window, what each batch can still do, the questions and faults of its
// undo. The texts that count are looked up with their counts (see 371).
inline constexpr int MenuRenameHistory = 700;
inline constexpr int HistoryTitle = 701;
inline constexpr int ColumnWhen = 702;
inline constexpr int ColumnFolder = 703;
inline constexpr int ColumnFiles = 704;
inline constexpr int ColumnCanUndo = 705;
inline constexpr int UndoBatch = 706;
inline constexpr int CanUndoAll = 707;
inline constexpr int CanUndoPart = 708; // counts: can, of files
inline constexpr int CanUndoNothing = 709;
inline constexpr int StateUndone = 710;
inline constexpr int StateUnfinished = 711;
inline constexpr int StateInUse = 712;
inline constexpr int Checking = 713;
inline constexpr int AndMoreFolders = 714; // counts: more folders
inline constexpr int HistoryEmpty = 715;
inline constexpr int BatchHeading = 716;  // counts: batch, files; %3: when, %4: folders
inline constexpr int WouldUndoAll = 717;  // counts: files
inline constexpr int WouldUndoPart = 718; // counts: can, of files
inline constexpr int WouldUndoNothing = 719;
inline constexpr int RenamedAgainFirst = 720;    // counts: files, batch
inline constexpr int UndoRenamedAgain = 721;     // counts: batch
inline constexpr int BatchUndoQuestion = 722;    // counts: files, batch
inline constexpr int RenamedAgainQuestion = 723; // counts: files, batch, later batch
inline constexpr int RenameBackTheOthers = 724;  // counts: files
inline constexpr int NothingToRenameBack = 725;  // counts: batch
inline constexpr int BatchNotInHistory = 726;
inline constexpr int BatchInUse = 727;
inline constexpr int BatchUndoneAlready = 728;
inline constexpr int BatchUnreadable = 729;
inline constexpr int FaultDamaged = 730;    // %1: the file, %2: what is wrong
inline constexpr int FaultNewer = 731;      // %1: the file, %2: its format
inline constexpr int FaultUnreadable = 732; // %1: the file, %2: why
inline constexpr int HistoryUnreadable = 733;
inline constexpr int WouldStay = 734;
inline constexpr int StatePartlyUndone = 735;
// Why a journal file is not read, in the parentheses of 730 and 731.
inline constexpr int JournalLine = 736; // %1: the line
inline constexpr int NotAJournal = 737;
inline constexpr int JournalFormat = 738; // %1: the format's number

// Our own: the print preview and its page setup (800 to 839 are this
// block's).
inline constexpr int MenuPrintPreview = 800;
inline constexpr int PrintPreviewTitle = 801;
inline constexpr int PreviewPageOf = 802;        // %1: the page, %2: the pages
inline constexpr int PreviewPageOfAtLeast = 803; // %1: the page, %2: the pages known so far
inline constexpr int PageSetupButton = 804;
inline constexpr int FirstPage = 805;
inline constexpr int PreviousPage = 806;
inline constexpr int NextPage = 807;
inline constexpr int LastPage = 808;
inline constexpr int ZoomOut = 809;
inline constexpr int ZoomIn = 810;
inline constexpr int ZoomWholePage = 811;
inline constexpr int ZoomPageWidth = 812;
inline constexpr int Zoom = 813;
inline constexpr int GoToPage = 814;
inline constexpr int PreviewOfThePage = 815;
inline constexpr int MarginsLeaveNoRoom = 816;
inline constexpr int ZoomPercent = 817; // %1: the percentage
inline constexpr int PageSetupTitle = 818;
inline constexpr int PaperFrame = 819;
inline constexpr int PaperSize = 820;
inline constexpr int OrientationFrame = 821;
inline constexpr int Portrait = 822;
inline constexpr int Landscape = 823;
inline constexpr int MarginsFrame = 824;
inline constexpr int MarginLeft = 825;
inline constexpr int MarginRight = 826;
inline constexpr int MarginTop = 827;
inline constexpr int MarginBottom = 828;
inline constexpr int Millimetres = 829;
inline constexpr int Inches = 830;

// Our own: the list exported as CSV or as a web page (760 to 779 are this
// block's): the File menu's entry, the dialog's title and its two types,
// the page's title, and an export that failed.
inline constexpr int MenuExport = 760;
inline constexpr int ExportTitle = 761;
inline constexpr int ExportCsvFilter = 762;
inline constexpr int ExportHtmlFilter = 763;
inline constexpr int ExportPageTitle = 764;
inline constexpr int ExportFailed = 765;

} // namespace qm::sid
