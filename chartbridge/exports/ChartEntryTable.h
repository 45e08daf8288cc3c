#pragma once
// The chart engine's and the chart dialog module's function interface as
// data: each function's name, how many words it takes, and what it returns
// when it cannot be called. The forwarders, their entry caches and the
// counts below are all made from these two lists.
//
// X(name, words, result) with result one of Two (default 2), Zero (default
// 0), None (no result), Real (a double, default 0.0). A suffix marks an
// exported form that differs: D a decorated C++ signature (ChartExports.h),
// F a leading double parameter (StdFormat), V a trailing double parameter
// (SetGraphRowColData), X one more word, 0, passed after the caller's.

#define LUMORA_CHART_ENGINE_FUNCTIONS(X) \
    X(InitTDGLIB, 0, Two) X(FiniTDGLIB, 0, Two) X(TDGSetChartContext, 1, None) X(InitExternalPtr, 2, TwoD) \
    X(GloSetDefaultFontName, 1, None) X(GloSetDefaultFontPath, 1, None) X(_xFreePtr, 3, None) \
    X(Make1900Date, 3, Real) X(StdFormat, 4, ZeroF) X(GetAdvFormat, 2, None) X(InitAdvFormat, 1, None) \
    X(AllocGraphPtr, 0, Zero) X(FreeGraphPtr, 1, None) X(Clone_TIFFGraph, 1, Zero) X(Clone_TIFFGraphTrim, 1, Zero) \
    X(TrimSeries, 2, Two) X(CreateRisers, 2, Two) X(SetRiserDetNodeLimit, 2, None) \
    X(AllocDrawEnvPtr, 2, Zero) X(FreeDrawEnvPtr, 1, Two) X(DESetDestRect, 2, Two) X(DESetPortInfo, 3, Two) \
    X(DEGetDestRect, 2, Two) X(DEGetVirtRect, 2, Two) X(GetGraphDocSize, 3, None) X(DrawBegin, 1, Two) \
    X(DrawTheGraph, 5, Two) X(DrawEnd, 1, Two) X(DryRunTheGraph, 5, Two) X(PlaceDefaultElements, 4, Two) \
    X(RecalcLegend, 2, Two) X(AdjustToKeepChartOnScreen, 2, Two) X(FixupAxisTitleLocation, 4, Two) \
    X(HS_PlaceDefaultElements, 5, Two) X(HS_DryRunTheGraph, 6, Zero) X(HS_RecalcLegend, 3, Zero) \
    X(GetGraphAttr, 7, Two) X(SetGraphAttr, 7, Two) X(GetGraphAttrSI, 4, Two) X(SetGraphAttrSI, 4, Two) \
    X(SetGraphTitle, 2, Two) X(SetGraphSubTitle, 2, Two) X(SetGraphFootNote, 2, Two) \
    X(SetGraphSeriesTitle, 2, Two) X(SetGraphGroupsTitle, 2, Two) X(SetGraphY1AxisTitle, 2, Two) \
    X(SetGraphY2AxisTitle, 2, Two) X(GetGraphTitle, 2, Two) X(GetGraphSubTitle, 2, Two) \
    X(GetGraphFootNote, 2, Two) X(GetGraphSeriesTitle, 2, Two) X(GetGraphGroupsTitle, 2, Two) \
    X(GetGraphY1AxisTitle, 2, Two) X(GetGraphY2AxisTitle, 2, Two) X(SetGraphSeriesLabel, 3, Two) \
    X(SetGraphGroupsLabel, 3, Two) X(SetGraphGroupsColorOverride, 2, NoneD) \
    X(GetGraphDataInfo, 2, None) X(SetGraphDataInfo, 2, Two) X(SetGraphRowColData, 3, TwoV) \
    X(_SetGraphRowColData, 4, Two) X(GetDataRange, 5, Two) X(SetDataRange, 5, Two) X(GetSGCount, 4, Two) \
    X(Select_AllocList, 0, Zero) X(Select_FreeList, 1, Zero) X(Select_ClearList, 1, Zero) \
    X(Select_AddItem, 3, Zero) X(Select_DuplicateList, 1, Zero) X(Select_RebuildList, 2, Zero) \
    X(Select_CalcHandlesItem, 2, Zero) X(Select_CalcHandlesList, 2, Zero) X(Select_IsObjectSelected, 2, Zero) \
    X(Select_DrawXorItem, 2, Zero) X(Select_DrawXorList, 2, Zero) X(Select_GetFirstItem, 2, Zero) \
    X(Select_GetNextItem, 2, Zero) X(Select_GetListInfo, 2, Zero) X(Select_GetListBounds, 2, Zero) \
    X(Select_HandleHitTest, 5, Zero) X(SelectDetNodesInRect, 6, Zero) X(MoveSelectedItem, 4, None) \
    X(LockDetNodeRef, 1, Zero) X(UnlockDetNodeRef, 1, Zero) X(GetDetNode, 6, Zero) X(FindDetNode, 3, Zero) \
    X(Item2DetRef, 2, None) X(Remove, 3, Zero) X(IsAnode, 1, Zero) X(GetObjectMobility, 2, Two) \
    X(IsObjectATextBox, 1, Two) \
    X(dvPoint, 2, None) X(dvRect, 2, None) X(vdRect, 2, None) X(dvScaleHeight, 2, Two) X(vdScaleHeight, 2, Two) \
    X(Load_TIFFGraph, 3, Zero) X(Load_TIFFGraphPath, 3, Zero) X(Save_TIFFGraph, 5, Zero) \
    X(Save_TIFFGraphPath, 5, Zero) X(OldSave_TIFFGraph, 5, TwoD) X(OldSave_TIFFGraphPath, 5, Two) \
    X(TDIReadPath, 3, ZeroD) X(TDIWritePath, 3, ZeroD) X(IOopen, 4, Two) X(IOclose, 1, Two) X(IOwrite, 3, Zero) \
    X(IOseek, 3, Zero) X(AllocRamFile, 1, Zero) X(FreeRamFile, 1, None) X(GetRamFileBuffer, 1, Zero) \
    X(ExportBMP, 4, Two) X(ExportBMPtoRamFile, 6, Two) X(ExportPNG, 6, Two)

// Words for StdFormat and SetGraphRowColData count the words besides their
// double.
#define LUMORA_CHART_DIALOG_FUNCTIONS(X) \
    X(InitVidudDialog, 5, Two) X(SetHelpFilePath, 1, None) X(SetHelpApp, 1, None) X(EnableDialogsHelp, 1, None) \
    X(SetDialogFont, 2, None) X(SetRedrawMode, 1, None) X(PromptDataAnalyzerDialog, 5, TwoX) \
    X(PromptChartTypesDialog, 5, TwoX) X(PromptChartOptionsDialog, 7, TwoX) X(PromptSeriesOptionsDialog, 7, TwoX) \
    X(PromptGridScaleDialog, 8, TwoX) X(PromptTitleDialog, 5, TwoX) X(PromptFormattingDialog, 7, Two) \
    X(PromptModelPresetDialog, 5, Two) X(Prompt3DViewAnglePresetDialog, 4, TwoX)
